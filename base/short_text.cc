#include "base/short_text.h"

#include <algorithm>
#include <cstring>

ShortText Join(const ShortText& a, const ShortText& b) {
    ShortText joined;
    joined.Store(a);
    for (int i = 1; i <= b.Length() && joined.Append(b.At(i)); ++i) {
    }
    return joined;
}

ShortText Copy(const ShortText& text, int p, int n) {
    ShortText part;
    if (p < 1) p = 1;
    for (int i = p; i <= text.Length() && i < p + n; ++i) part.Append(text.At(i));
    return part;
}

// Insert and Delete move the bytes in place: the text expansion calls them
// for every fragment code, and building the joined copies cost a thousand
// instructions a call.
void Insert(const ShortText& inserted, ShortText& target, int p) {
    if (&inserted == &target) {
        const ShortText copy = inserted;
        Insert(copy.View(), target, p);
        return;
    }
    Insert(inserted.View(), target, p);
}

void Insert(std::string_view inserted, ShortText& target, int p) {
    if (p < 1) p = 1;
    if (p > target.Length()) p = target.Length() + 1;
    // The join keeps 255 characters and the store the target's maximum, no more.
    const int before = p - 1;
    const int room = target.Maximum() - before;
    const int middle =
        std::min(static_cast<int>(std::min<std::size_t>(inserted.size(), ShortText::Limit)), room);
    const int after = std::min(target.Length() - before, room - middle);
    std::memmove(target.bytes_ + before + middle, target.bytes_ + before,
                 static_cast<std::size_t>(after));
    std::memcpy(target.bytes_ + before, inserted.data(), static_cast<std::size_t>(middle));
    target.length_ = static_cast<std::uint8_t>(before + middle + after);
}

void Delete(ShortText& target, int p, int n) {
    if (p < 1 || p > target.Length() || n <= 0) return;
    const int removed = std::min(n, target.Length() - p + 1);
    const int after = target.Length() - (p - 1) - removed;
    std::memmove(target.bytes_ + p - 1, target.bytes_ + p - 1 + removed,
                 static_cast<std::size_t>(after));
    target.length_ = static_cast<std::uint8_t>(target.Length() - removed);
}
