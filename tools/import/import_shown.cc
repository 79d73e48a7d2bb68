/*
 * Makes characters and names fit for a message, keeping what ShownAsItself or PrintableAscii
 * allows and writing the rest as a name or as \xHH.
 */
#include "tools/import/import_shown.h"

#include <cstdint>

#include "base/utf8.h"
#include "tools/collection/collection_text.h"
#include "tools/set/set_rules.h"

std::string ShownCharacter(char32_t code_point) {
    if (!ShownAsItself(code_point)) return CharacterName(code_point, {});
    std::string text;
    AppendUtf8(text, code_point);
    return text;
}

std::string ShownName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<std::uint8_t>(name[at]);
        std::size_t length = 1;
        bool shows = PrintableAscii(name[at]);
        // A byte that begins no valid sequence keeps the length 1, so it is judged alone and
        // decoding starts afresh at the next byte.
        if (byte >= 0x80) {
            const Utf8Character character = DecodeUtf8(name.substr(at));
            if (character.length > 0) {
                length = static_cast<std::size_t>(character.length);
                shows = ShownAsItself(character.code_point);
            }
        }
        // A character is copied or escaped whole: U+202E becomes \xE2\x80\xAE.
        for (std::size_t i = at; i < at + length; ++i) {
            if (shows) {
                shown += name[i];
            } else {
                shown += HexByte(static_cast<std::uint8_t>(name[i]), "\\x");
            }
        }
        at += length;
    }
    return shown;
}
