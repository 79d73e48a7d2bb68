/*
 * Turns bytes from a descriptor or from memory into numbered UTF-8 lines. Start must run first: it
 * gathers the opening bytes, strips a byte-order mark, sets up the recoder if an encoding is known
 * and decodes what it has read. Next then cuts lines out of text_buffer_ and calls Fill when that
 * is used up; Fill reads through ReadSome and decodes through Decode. Finish numbers the line and
 * settles its encoding. These steps share at_end_: once it is set, nothing more is read.
 */
#include "tools/import/import_reader.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "tools/import/import_charset.h"

namespace {

constexpr std::size_t BufferBytes = 65536;

struct ByteOrderMark {
    std::string_view bytes;
    const char* encoding;
};

using namespace std::string_view_literals;

// UTF-32 first: its little-endian mark starts like UTF-16's.
constexpr std::array<ByteOrderMark, 5> ByteOrderMarks = {{
    {"\xFF\xFE\0\0"sv, "UTF-32LE"},
    {"\0\0\xFE\xFF"sv, "UTF-32BE"},
    {"\xEF\xBB\xBF"sv, "UTF-8"},
    {"\xFF\xFE"sv, "UTF-16LE"},
    {"\xFE\xFF"sv, "UTF-16BE"},
}};

}  // namespace

ImportReader::ImportReader(int fd, std::string encoding)
    : fd_(fd), encoding_(std::move(encoding)), raw_(BufferBytes, '\0') {}

// `bytes` is kept as a view and must outlive the reader. A `piece` of 0 is raised to 1, since a
// read of 0 bytes means the end.
ImportReader::ImportReader(std::string_view bytes, std::string encoding, std::size_t piece)
    : source_(bytes),
      piece_(std::max<std::size_t>(piece, 1)),
      encoding_(std::move(encoding)),
      raw_(BufferBytes, '\0') {}

ImportReader::~ImportReader() = default;

std::size_t ImportReader::ReadSome(char* into, std::size_t size) {
    if (at_end_) return 0;
    if (fd_ < 0) {
        const std::size_t got = std::min({size, piece_, source_.size()});
        std::memcpy(into, source_.data(), got);
        source_.remove_prefix(got);
        at_end_ = got == 0;
        return got;
    }
    for (;;) {
        const ssize_t got = read(fd_, into, size);
        if (got > 0) return static_cast<std::size_t>(got);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error_ = errno;
        at_end_ = true;
        return 0;
    }
}

void ImportReader::Decode(std::string_view bytes, bool end) {
    if (recoder_ != nullptr) {
        recoder_->Recode(bytes, end, text_buffer_);
    } else {
        text_buffer_.append(bytes);
    }
}

bool ImportReader::Start() {
    std::string start;
    while (start.size() < TextSniffBytes) {
        const std::size_t got = ReadSome(raw_.data(), raw_.size());
        if (got == 0) break;
        start.append(raw_, 0, got);
    }
    if (error_ != 0) return false;
    std::string_view text = start;
    for (const ByteOrderMark& mark : ByteOrderMarks) {
        if (!text.starts_with(mark.bytes)) continue;
        reading_.encoding = mark.encoding;
        reading_.by_byte_order_mark = true;
        text.remove_prefix(mark.bytes.size());
        break;
    }
    if (!reading_.by_byte_order_mark) reading_.encoding = encoding_;
    if (!reading_.encoding.empty()) {
        recoder_ = std::make_unique<Recoder>(reading_.encoding);
        if (recoder_->Error() != 0) {
            error_ = recoder_->Error();
            return false;
        }
    }
    // A file shorter than TextSniffBytes has reached its end here, and Fill then reads no more, so
    // the recoder is told of the end once.
    Decode(text, at_end_);
    text_ = std::string_view{text_buffer_}.substr(0, TextSniffBytes).find('\0') ==
            std::string_view::npos;
    return true;
}

bool ImportReader::Fill() {
    // Goes round while a read adds no text. The empty read at the end is decoded too, so that the
    // recoder can still add text for a sequence cut short.
    while (begin_ == text_buffer_.size()) {
        if (at_end_) return false;
        buffer_at_ += static_cast<long long>(text_buffer_.size());
        text_buffer_.clear();
        begin_ = 0;
        const std::size_t got = ReadSome(raw_.data(), raw_.size());
        Decode(std::string_view{raw_}.substr(0, got), at_end_);
    }
    return true;
}

bool ImportReader::Next(ImportLine& line) {
    line_.clear();
    line.more = 0;
    bool started = false;
    for (;;) {
        if (begin_ == text_buffer_.size() && !Fill()) {
            if (!started) return false;
            break;
        }
        const char* const from = text_buffer_.data() + begin_;
        const std::size_t available = text_buffer_.size() - begin_;
        // The flag outlives the call because the LF of a CR LF may be in the next buffer. It is
        // skipped before `started` is set, or "a\r\n" would give an empty second line.
        if (after_cr_) {
            after_cr_ = false;
            if (*from == '\n') {
                ++begin_;
                continue;
            }
        }
        started = true;
        const std::string_view rest(from, available);
        // In "a\r\nb" the LF is at 2 and the CR before it at 1, so `piece` is 1 and the LF is left
        // for the next call.
        const std::size_t before_lf = std::min(rest.find('\n'), available);
        const std::size_t piece = std::min(rest.substr(0, before_lf).find('\r'), before_lf);
        const bool cr = piece < before_lf;
        const bool lf = before_lf < available;
        // line_ never grows past MaxImportLineBytes, so the subtraction cannot wrap.
        const std::size_t kept = std::min(piece, MaxImportLineBytes - line_.size());
        line_.append(from, kept);
        line.more += static_cast<long long>(piece - kept);
        begin_ += piece;
        if (cr || lf) {
            after_cr_ = cr;
            ++begin_;
            break;
        }
    }
    Finish(line);
    return true;
}

void ImportReader::Finish(ImportLine& line) {
    line.number = ++line_number_;
    if (recoder_ == nullptr) {
        const std::string_view held = line_;
        if (!IsUtf8(line.more > 0 ? WithoutCutSequence(held) : held)) {
            line_ = Windows1252AsUtf8(held);
            if (reading_.first_windows1252_line == 0) reading_.first_windows1252_line = line.number;
        }
    } else {
        // A whole buffer is decoded before its lines are cut, so the first bad sequence may lie
        // ahead; it belongs to the first line that ends beyond its offset.
        const long long first = recoder_->FirstInvalidAt();
        if (reading_.first_invalid_line == 0 && first >= 0 &&
            first < buffer_at_ + static_cast<long long>(begin_)) {
            reading_.first_invalid_line = line.number;
        }
    }
    line.text = line_;
}

FileReading ImportReader::Reading() const {
    FileReading reading = reading_;
    if (recoder_ != nullptr) reading.invalid = recoder_->Invalid();
    return reading;
}
