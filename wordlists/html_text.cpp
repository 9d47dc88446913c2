// SPDX-License-Identifier: GPL-3.0-or-later
#include "wordlists/html_text.h"

#include <cctype>
#include <cstdlib>

#include "console/presenter/cp437.h"
#include "console/text.h"

namespace tarvelin {
namespace {

// The tag's name, without "/" and attributes.
std::string TagName(std::string_view tag) {
    // Leading slashes are skipped, so "/div" gives "div" just as the opening tag does; "br/" gives
    // "br", since the name ends at the first character that is no letter or digit.
    size_t at = 0;
    while (at < tag.size() && (tag[at] == '/' || tag[at] == ' ')) ++at;
    size_t end = at;
    while (end < tag.size() && std::isalnum(static_cast<unsigned char>(tag[end]))) ++end;
    return Lowered(tag.substr(at, end - at));
}

bool PartsMeanings(const std::string& name) {
    return name == "br" || name == "div" || name == "p" || name == "li" || name == "tr";
}

// The entity's text, or nothing for one we do not know (kept as written).
bool AppendEntity(std::string& out, std::string_view name) {
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits(name.substr(hex ? 2 : 1));
        // Eight digits are at most FFFFFFFF in hex, which still fits an unsigned long of 32 bits,
        // so strtoul cannot overflow here.
        if (digits.empty() || digits.size() > 8) return false;
        char* end = nullptr;
        const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        // strtoul stops at the first character that is no digit of the base; anything left over,
        // as in "#12a", leaves the entity as written.
        if (*end != '\0') return false;
        if (code == 0 || code > 0x10FFFF) return false;
        AppendUtf8(out, static_cast<char32_t>(code));
        return true;
    }
    static const struct {
        std::string_view name;
        std::string_view text;
    } kNamed[] = {{"amp", "&"},         {"lt", "<"},          {"gt", ">"},          {"quot", "\""},
                  {"apos", "'"},        {"nbsp", " "},        {"eacute", "\u00E9"}, {"egrave", "\u00E8"},
                  {"agrave", "\u00E0"}, {"uuml", "\u00FC"},   {"ouml", "\u00F6"},   {"auml", "\u00E4"},
                  {"ntilde", "\u00F1"}, {"ccedil", "\u00E7"}, {"mdash", "-"},       {"ndash", "-"},
                  {"hellip", "..."}};
    for (const auto& entity : kNamed) {
        if (name == entity.name) {
            out += entity.text;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string HtmlToText(std::string_view html) {
    std::string text;
    for (size_t at = 0; at < html.size();) {
        const char c = html[at];
        if (c == '<') {
            const size_t close = html.find('>', at);
            // Without a closing ">" this is no tag, so the rest of the field is kept as it stands.
            if (close == std::string_view::npos) {
                text += html.substr(at);
                break;
            }
            // "love<br>desire" becomes "love; desire". Opening and closing tags both add a mark,
            // so blocks leave empty meanings, which SplitMeanings drops.
            if (PartsMeanings(TagName(html.substr(at + 1, close - at - 1)))) text += "; ";
            at = close + 1;
            continue;
        }
        if (c == '&') {
            const size_t semicolon = html.find(';', at);
            // The limit keeps a lone "&" from pairing with a distant semicolon. When the entity is
            // refused, `at` has not moved and the "&" is copied below as plain text.
            if (semicolon != std::string_view::npos && semicolon - at <= 10 &&
                AppendEntity(text, html.substr(at + 1, semicolon - at - 1))) {
                // What an entity gave is not read again, so "&amp;lt;" ends as "&lt;" and a
                // decoded "<" starts no tag.
                at = semicolon + 1;
                continue;
            }
        }
        text += c;
        ++at;
    }
    // Blanks and empty meanings that the tags left behind.
    std::string tidy;
    for (const char c : text) {
        const char shown = c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        if (shown == ' ' && (tidy.empty() || tidy.back() == ' ')) continue;
        tidy += shown;
    }
    while (!tidy.empty() && tidy.back() == ' ') tidy.pop_back();
    return tidy;
}

}  // namespace tarvelin
