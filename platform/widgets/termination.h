// A termination request from outside (a desktop logout, a kill) handled as an ordinary event of
// the message loop, so the program can close its window and end the usual way.
#pragma once

#include <functional>

class QObject;

// Runs on_request on the UI thread when the process is asked to terminate. The hook lives as
// long as owner. Does nothing where the system has no such requests.
void on_termination_request(QObject* owner, std::function<void()> on_request);
