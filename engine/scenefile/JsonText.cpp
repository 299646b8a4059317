/*
 * Scans raw JSON text without building values, and shortens text from files for messages.
 * CheckDepth walks the text with a stack of its own; when it fails, Pointer turns its steps into a
 * path and LineAndColumn turns its offset into a position. CutQuoted and QuotedToken split a
 * parser message the same way, at its first and last quote, and FindToken leads such a token back
 * to its place in the text. No state is kept between calls.
 */
#include "engine/scenefile/JsonText.h"

#include <algorithm>

namespace engine::json_text {

bool CheckDepth(std::string_view text, int maxDepth, std::vector<Step>& path, std::size_t& offset) {
    struct Frame {
        bool object;
        bool expectKey;
        Step step;
    };
    // One frame per open array or object, its step being the key or index now read in it. With
    // maxDepth 2, "[[[" fails at offset 2 with the path /0/0.
    std::vector<Frame> frames;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '"': {
                const std::size_t start = i + 1;
                ++i;
                while (i < text.size() && text[i] != '"') {
                    // An escape takes two characters, so \" does not end the string. Brackets and
                    // commas inside strings are passed over by this loop and never reach the
                    // switch.
                    if (text[i] == '\\')
                        ++i;
                    ++i;
                }
                // Without expectKey a string value would replace the key it belongs to in the
                // step.
                if (!frames.empty() && frames.back().object && frames.back().expectKey) {
                    Frame& f = frames.back();
                    f.step.isKey = true;
                    // After a backslash at the very end of the text, i is one past its size; min
                    // keeps the length in range.
                    f.step.key.assign(text.substr(start, std::min(i, text.size()) - start));
                    f.expectKey = false;
                }
                break;
            }
            case '{':
            case '[':
                if (static_cast<int>(frames.size()) >= maxDepth) {
                    path.clear();
                    for (const Frame& f : frames)
                        path.push_back(f.step);
                    offset = i;
                    return false;
                }
                frames.push_back({c == '{', c == '{', Step{}});
                break;
            case '}':
            case ']':
                if (!frames.empty())
                    frames.pop_back();
                break;
            case ',':
                if (!frames.empty()) {
                    Frame& f = frames.back();
                    if (f.object)
                        f.expectKey = true;
                    else
                        ++f.step.index;
                }
                break;
            default:
                break;
        }
    }
    return true;
}

std::string Pointer(const std::vector<Step>& path) {
    std::string out;
    for (const Step& s : path) {
        out += '/';
        if (!s.isKey) {
            out += std::to_string(s.index);
            continue;
        }
        // The key is cut before it is escaped, so the limit counts characters of the key and not
        // of its escapes.
        for (char c : Cut(s.key)) {
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out += c;
        }
    }
    return out.empty() ? "/" : Cut(out, MAX_PATH_SHOWN);
}

void LineAndColumn(std::string_view text, std::size_t offset, std::size_t& line,
                   std::size_t& column) {
    line = 1;
    column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

std::string Cut(std::string_view token, std::size_t max) {
    if (token.size() <= max)
        return std::string(token);
    // The dots count towards max: with 60, the first 57 characters and "..." remain.
    return std::string(token.substr(0, max > 3 ? max - 3 : 0)) + "...";
}

std::string CutLongWords(std::string_view text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view word = text.substr(start, end - start);
        out += word.size() > MAX_WORD ? Cut(word) : std::string(word);
        if (end < text.size())
            out += text[end];
        start = end + 1;
    }
    return out;
}

std::string CutQuoted(std::string message) {
    // The parser quotes what it read ("last read: '<token>'", "parsing '<token>'"): a token of
    // a megabyte would make the message a megabyte.
    const std::size_t open = message.find('\'');
    const std::size_t close = message.rfind('\'');
    // A single quote gives close == open and an empty pair gives close == open + 1; neither holds
    // a token.
    if (open == std::string::npos || close <= open + 1)
        return message;
    const std::string inner = message.substr(open + 1, close - open - 1);
    return message.substr(0, open + 1) + Cut(inner) + message.substr(close);
}

std::string QuotedToken(const std::string& message) {
    const std::size_t open = message.find('\'');
    const std::size_t close = message.rfind('\'');
    if (open == std::string::npos || close <= open + 1)
        return {};
    return message.substr(open + 1, close - open - 1);
}

std::size_t FindToken(std::string_view text, std::string_view token) {
    if (token.empty())
        return std::string_view::npos;
    // A number token starts where no other number character is just before it.
    auto numberChar = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    // For "1e999" in "[11e999, 1e999]" the match at 2 follows a '1' and is passed over; the one at
    // 9 is returned.
    for (std::size_t at = text.find(token); at != std::string_view::npos;
         at = text.find(token, at + 1)) {
        if (at == 0 || !numberChar(text[at - 1]))
            return at;
    }
    return std::string_view::npos;
}

}  // namespace engine::json_text
