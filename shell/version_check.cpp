// The version check: one fetch of the version page, the number between its first two markers,
// and the update message.
#include "version_check.h"

#include <QLabel>
#include <algorithm>
#include <climits>

#include "main_window.h"
#include "settings.h"
#include "ui.h"

namespace {

const Text kStartMarker = "vorunstart";
const Text kEndMarker = "vorunend";
constexpr int kStopVersion = 999;

Text update_message() {
    return gbk("版本已更新，请加QQ群") + gbk(settings::contact_group_number) +
           gbk("获取最新版本！");
}

// Position (from 1) of the marker's first occurrence, or -1. The markers are ASCII and looked for
// at every byte: the page need not be GBK, and a byte before a marker that would start a GBK
// character must not hide it.
long long find_marker(const Text& page, const Text& marker) {
    const qsizetype at = page.indexOf(marker);
    return at < 0 ? -1 : at + 1;
}

// The program's own version is the caption of the hidden label on the quiz page.
int local_version(const AppContext& ctx) {
    const auto* label =
        ctx.main_window ? find_control<QLabel>(ctx.main_window, "标签_版本号") : nullptr;
    return label ? text_to_integer(to_text(label->text())) : 0;
}

// A plain box with one OK button and no title of its own.
void show_update_message(const AppContext& ctx) {
    message_box(ctx.main_window, to_qstring(update_message()), kMbOk);
}

}  // namespace

void check_version(AppContext& ctx) {
    const Text page = ctx.fetch_page(gbk(settings::version_page_address));
    // Both markers are searched from the start of the page, so an end marker standing before
    // the start marker leaves a count below 1 and with it no number. An absent marker counts
    // as position -1, the platform's answer for "not found".
    const long long a = find_marker(page, kStartMarker);
    const long long b = find_marker(page, kEndMarker);
    const long long len = text_length(kStartMarker);
    // The page is outside input: positions are worked out wide and brought back into range,
    // and middle_text reads only what lies inside the page.
    const auto clamp = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    };
    const Text digits = middle_text(page, clamp(a + len), clamp(b - a - len));
    // A number beyond the int range reads as the largest int, which is newer than any version.
    const int n = text_to_integer(digits);
    const int local = local_version(ctx);

    // The fetch and each message box hold up start-up: after a termination request that came
    // meanwhile nothing more is shown.
    if (start_up_ending(ctx)) return;
    if (n > local) show_update_message(ctx);
    // A test of its own: 999 passes the first test too, so the message shows twice.
    if (n == kStopVersion) {
        if (start_up_ending(ctx)) return;
        show_update_message(ctx);
        ctx.end_program(0);
    }
}
