// ShortText: the fixed-capacity byte text that every text of the program is.
//
// A ShortText holds 0 to 255 unsigned bytes and a declared maximum of 1 to 255.
// Positions count from 1. The rules:
// - storing a text keeps its first characters up to the target's maximum;
// - joining two texts keeps at most the first 255 characters;
// - copying n characters from position p never takes more than the text holds
//   from p on, and gives the empty text when p lies beyond the end;
// - inserting at p joins the characters before p, the inserted text and the
//   characters from p on (cut at 255), then stores with the target's maximum;
// - deleting n characters at p joins the characters before p with those from
//   p + n on; a p outside the text deletes nothing.
// Nothing here allocates; every operation is bounded by 255 bytes.
#pragma once

#include <cstdint>
#include <string_view>

class ShortText {
  public:
    static constexpr int Limit = 255;

    // An empty text with the given maximum (clamped to 1..255).
    constexpr explicit ShortText(int maximum = Limit) : maximum_(ClampMaximum(maximum)) {}

    // The bytes of `text`, stored with the given maximum.
    constexpr explicit ShortText(std::string_view text, int maximum = Limit)
        : maximum_(ClampMaximum(maximum)) {
        Store(text);
    }

    constexpr int Length() const { return length_; }
    constexpr int Maximum() const { return maximum_; }
    constexpr bool Empty() const { return length_ == 0; }

    // The byte at position p, 1 <= p <= Length().
    constexpr std::uint8_t At(int p) const { return bytes_[p - 1]; }
    constexpr const std::uint8_t* Bytes() const { return bytes_; }
    std::string_view View() const {
        return {reinterpret_cast<const char*>(bytes_), static_cast<std::size_t>(length_)};
    }

    // Replaces the content by the first Maximum() bytes of the argument.
    constexpr void Store(std::string_view text) {
        length_ = 0;
        for (char c : text) {
            if (length_ == maximum_) break;
            bytes_[length_++] = static_cast<std::uint8_t>(c);
        }
    }
    constexpr void Store(const ShortText& text) {
        length_ = text.length_ < maximum_ ? text.length_ : maximum_;
        for (int i = 0; i < length_; ++i) bytes_[i] = text.bytes_[i];
    }

    // Adds one byte at the end; returns false, changing nothing, when full.
    constexpr bool Append(std::uint8_t byte) {
        if (length_ == maximum_) return false;
        bytes_[length_++] = byte;
        return true;
    }

    // Makes the text `length` long, 0 <= length <= Length().
    constexpr void Truncate(int length) {
        if (length >= 0 && length < length_) length_ = static_cast<std::uint8_t>(length);
    }

    friend constexpr bool operator==(const ShortText& a, const ShortText& b) {
        if (a.length_ != b.length_) return false;
        for (int i = 0; i < a.length_; ++i) {
            if (a.bytes_[i] != b.bytes_[i]) return false;
        }
        return true;
    }

  private:
    friend void Insert(std::string_view inserted, ShortText& target, int p);
    friend void Delete(ShortText& target, int p, int n);

    static constexpr std::uint8_t ClampMaximum(int maximum) {
        return static_cast<std::uint8_t>(maximum < 1 ? 1 : maximum > Limit ? Limit : maximum);
    }

    std::uint8_t maximum_;
    std::uint8_t length_ = 0;
    std::uint8_t bytes_[Limit] = {};
};

// a followed by b, at most 255 characters, maximum 255.
ShortText Join(const ShortText& a, const ShortText& b);

// Up to n characters of text from position p (maximum 255); p below 1 counts as 1.
ShortText Copy(const ShortText& text, int p, int n);

// Inserts `inserted` into `target` before position p; a p beyond the end appends,
// a p below 1 counts as 1.
void Insert(const ShortText& inserted, ShortText& target, int p);
// The same for bytes held elsewhere (at most 255 of them count); they must not
// lie inside `target`.
void Insert(std::string_view inserted, ShortText& target, int p);

// Removes up to n characters of `target` from position p.
void Delete(ShortText& target, int p, int n);
