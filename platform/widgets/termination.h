// A termination request from outside (a desktop logout, a kill) handled as an ordinary event of
// the message loop, so the program can close its window and end the usual way.
#pragma once

#include <functional>

class QObject;

// Starts catching termination requests; call first thing, so one that comes during start-up
// waits for a hook (see deliver_termination_request) instead of killing the process.
void catch_termination_requests();

// Runs on_request on the UI thread when the process is asked to terminate. The hook lives as
// long as owner. Does nothing where the system has no such requests.
void on_termination_request(QObject* owner, std::function<void()> on_request);

// Whether a termination request has come that no hook has taken yet. Never waits; safe on any
// thread, so a blocking call (the page fetch) can ask it to give up early.
bool termination_pending();

// Runs the hooks of a pending request now, on the UI thread, for code that holds up the message
// loop (start-up). Returns whether there was one. A request stays pending while no hook lives.
bool deliver_termination_request();
