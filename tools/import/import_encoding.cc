#include "tools/import/import_encoding.h"

#include <algorithm>
#include <cerrno>
#include <new>

namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

bool StartsWithUpper(const std::string& name, std::string_view prefix) {
    if (name.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = name[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != prefix[i]) return false;
    }
    return true;
}

// A sequence that is not valid is passed over by this many bytes, so that
// the rest of a file in 16- or 32-bit units is read in step.
std::size_t UnitOf(const std::string& name) {
    if (StartsWithUpper(name, "UTF-32") || StartsWithUpper(name, "UTF32") ||
        StartsWithUpper(name, "UCS-4") || StartsWithUpper(name, "UCS4")) {
        return 4;
    }
    if (StartsWithUpper(name, "UTF-16") || StartsWithUpper(name, "UTF16") ||
        StartsWithUpper(name, "UCS-2") || StartsWithUpper(name, "UCS2")) {
        return 2;
    }
    return 1;
}

}  // namespace

bool EncodingKnown(const std::string& name) {
    if (name.empty()) return false;
    iconv_t converter = iconv_open("UTF-8", name.c_str());
    if (!IconvOpened(converter)) return false;
    iconv_close(converter);
    return true;
}

[[noreturn]] void RanOutOfMemory() {
    if (const std::new_handler handler = std::get_new_handler(); handler != nullptr) handler();
    throw std::bad_alloc();
}

Recoder::Recoder(const std::string& name)
    : converter_(iconv_open("UTF-8", name.c_str())), unit_(UnitOf(name)) {
    if (IconvOpened(converter_)) return;
    error_ = errno;
    if (error_ == ENOMEM) RanOutOfMemory();
}

Recoder::~Recoder() {
    if (IconvOpened(converter_)) iconv_close(converter_);
}

void Recoder::WriteInvalid(std::string& text) {
    if (first_invalid_at_ < 0) first_invalid_at_ = written_;
    ++invalid_;
    text += ReplacementCharacter;
    written_ += static_cast<long long>(ReplacementCharacter.size());
}

void Recoder::Recode(std::string_view bytes, bool end, std::string& text) {
    pending_.append(bytes);
    char* in = pending_.data();
    std::size_t in_left = pending_.size();
    char out[16384];
    const auto take = [&](const char* out_at) {
        text.append(out, static_cast<std::size_t>(out_at - out));
        written_ += out_at - out;
    };
    while (in_left > 0) {
        char* out_at = out;
        std::size_t out_left = sizeof out;
        const std::size_t result = iconv(converter_, &in, &in_left, &out_at, &out_left);
        const int error = errno;
        take(out_at);
        if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
        if (error == EINVAL && !end) break;  // cut short: waits for the next bytes
        if (error != EILSEQ && error != EINVAL) {
            in_left = 0;  // iconv cannot go on at all
            break;
        }
        // Not valid, or still cut short at the end of the file.
        WriteInvalid(text);
        const std::size_t skip = error == EINVAL ? in_left : std::min(in_left, unit_);
        in += skip;
        in_left -= skip;
    }
    pending_.erase(0, pending_.size() - in_left);
    if (end) {
        // What ends the encoding's shift state, if it has one.
        char* out_at = out;
        std::size_t out_left = sizeof out;
        iconv(converter_, nullptr, nullptr, &out_at, &out_left);
        take(out_at);
    }
}
