#include "base/short_text.h"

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

void Insert(const ShortText& inserted, ShortText& target, int p) {
    if (p < 1) p = 1;
    if (p > target.Length()) p = target.Length() + 1;
    ShortText result =
        Join(Join(Copy(target, 1, p - 1), inserted), Copy(target, p, ShortText::Limit));
    target.Store(result);
}

void Delete(ShortText& target, int p, int n) {
    if (p < 1 || p > target.Length() || n <= 0) return;
    target.Store(Join(Copy(target, 1, p - 1), Copy(target, p + n, ShortText::Limit)));
}
