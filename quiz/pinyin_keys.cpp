// The pinyin keys of a text, built in one pass over its characters.
#include "pinyin_keys.h"

#include <cstring>
#include <string_view>

#include "pinyin.h"

namespace {

// Collects bytes on the stack and hands them to the Text in blocks: appending to a Text byte
// by byte costs more than looking the reading up.
class KeyWriter {
  public:
    explicit KeyWriter(Text& out) : out_(out) {}
    ~KeyWriter() { flush(); }
    KeyWriter(const KeyWriter&) = delete;
    KeyWriter& operator=(const KeyWriter&) = delete;

    void put(char c) {
        if (used_ == sizeof buf_) flush();
        buf_[used_++] = c;
    }
    void put(std::string_view s) {  // s is one reading, far shorter than the buffer
        if (used_ + s.size() > sizeof buf_) flush();
        std::memcpy(buf_ + used_, s.data(), s.size());
        used_ += s.size();
    }

  private:
    void flush() {
        out_.append(buf_, static_cast<qsizetype>(used_));
        used_ = 0;
    }

    Text& out_;
    std::size_t used_ = 0;
    char buf_[512];
};

}  // namespace

void append_pinyin_keys(const char* p, qsizetype n, Text& initials, Text& full) {
    KeyWriter first(initials);
    KeyWriter whole(full);
    for (qsizetype i = 0; i < n;) {
        char c = p[i];
        if (static_cast<unsigned char>(c) < 0x80) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            first.put(c);
            whole.put(c);
            ++i;
            continue;
        }
        const int len = char_length_at(p + i, n - i);
        const std::string_view s = pinyin_spelling(p + i, len);
        if (!s.empty()) {
            first.put(s[0]);
            whole.put(s);
        }
        i += len;
    }
}

Text pinyin_initials(const Text& t) {
    Text initials, full;
    append_pinyin_keys(t.constData(), t.size(), initials, full);
    return initials;
}

Text pinyin_full(const Text& t) {
    Text initials, full;
    append_pinyin_keys(t.constData(), t.size(), initials, full);
    return full;
}
