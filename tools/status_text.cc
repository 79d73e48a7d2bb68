/*
 * Turns a numeric error code into a short line for people: the switch picks a fixed phrase for a
 * code it knows, and the number is written in either case, so a code without a phrase still gives
 * a usable text.
 */
#include "tools/status_text.h"

#include "store/host_errors.h"

std::string DescribeCode(std::uint16_t code) {
    const char* meaning = nullptr;
    switch (code) {
        case FileNotFound:
            meaning = "file not found";
            break;
        case PathNotFound:
            meaning = "path not found";
            break;
        case TooManyOpenFiles:
            meaning = "too many open files";
            break;
        case AccessDenied:
            meaning = "access denied (not a regular file, marked read-only, or not readable)";
            break;
        case ShortRead:
            meaning = "a record cannot be read whole";
            break;
        case DeviceNotReady:
            meaning = "drive not ready";
            break;
        case GeneralFailure:
            meaning = "general failure";
            break;
        default:
            break;
    }
    std::string text = "code " + std::to_string(code);
    // Still null for a code that took the default branch; the text then ends at its number.
    if (meaning != nullptr) text += std::string(", ") + meaning;
    return text;
}
