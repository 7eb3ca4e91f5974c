/*
 * Reads, edits and writes an XML or HTML-like document kept as UTF-16 text plus an index of
 * element entries. LoadFile and LoadBytes turn bytes into UTF-16 by byte order mark, XML
 * declaration, meta charset or a UTF-8 test, then Parse scans the text once and links the entries
 * by parent, first child and siblings, closing badly nested elements as unended. A cursor of
 * m_parent, m_current and m_child walks siblings and enters or leaves elements. SetAttribute and
 * AppendElement edit the text in place and shift the index rather than parsing again. Saving
 * re-encodes the text and replaces the file through a rename, and each step appends an entry to
 * m_resultLog, which every load, SetText and save empties first.
 */
#include "xml/XmlDocument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "base/Utf.h"
#include "xml/AttributeScanner.h"
#include "xml/Charsets.h"
#include "xml/NamedEntities.h"
#include "xml/XmlChars.h"

// The result log is a fragment of empty elements, one per event, in the order they happened:
//   file_error        the file could not be opened, read or written ("msg")
//   bom               a byte order mark was found ("encoding")
//   read              the file was read ("length" in bytes)
//   truncation_error  fewer bytes were read than the file had ("n" expected, "length" read)
//   nulls_removed     characters with the value 0 were dropped ("count")
//   endian_swap       UTF-16 big-endian text was byte-swapped ("length" in characters)
//   utf8_detection    text without a named encoding was tested for UTF-8 ("encoding" chosen)
//   converted_to      8-bit text was converted to UTF-16 ("encoding", "length", "msg")
//   conversion_loss   characters that could not be converted ("encoding", "count")
//   converted_from    the text was converted for writing ("encoding", "length" in bytes)
//   write             the file was written ("length" in bytes)
//   lone_end_tag      an end tag matching no open element ("tagname", "offset")
//   unended_start_tag an element never ended ("tagname", "offset")
//   first_tag_syntax  the first malformed tag ("offset" to "offset2")
//   doctype_tag_syntax a document type declaration that does not end ("offset")
//   no_root_element   the document has no element
//   root_has_sibling  a second top-level element ("tagname", "offset")

namespace xml {

namespace {

// Written after each appended element, and after a start tag that gains its first content, so that
// added elements land on lines of their own.
constexpr std::u16string_view kLineBreak = u"\r\n";
// Longest text value copied into a log entry; the log is for people, not for the data.
constexpr size_t kLogTextLimit = 100;

// Used both for values written into start tags and for text copied into the log. All five XML
// special characters are replaced, so the result is safe inside either kind of quotes.
std::u16string EscapeAttribute(std::u16string_view value) {
    std::u16string out;
    out.reserve(value.size() + 8);
    for (char16_t c : value) {
        switch (c) {
            case u'<':
                out += u"&lt;";
                break;
            case u'&':
                out += u"&amp;";
                break;
            case u'>':
                out += u"&gt;";
                break;
            case u'\'':
                out += u"&apos;";
                break;
            case u'"':
                out += u"&quot;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Value of a character reference name ("#65", "#x41", "amp"), already folded to lower case;
// 0 when it has none.
char32_t ReferenceValue(std::u16string_view name) {
    if (name.empty()) {
        return 0;
    }
    if (name[0] != u'#') {
        return LookupNamedEntity(name);
    }
    const bool hex = name.size() > 1 && name[1] == u'x';
    const std::u16string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) {
        return 0;
    }
    uint32_t value = 0;  // at most 8 digits fit the nine characters of a reference
    for (char16_t c : digits) {
        uint32_t digit;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (hex && c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else {
            return 0;
        }
        value = value * (hex ? 16 : 10) + digit;
    }
    // Code points above U+10FFFF give 0, so such a reference stays in the text as written. For
    // example "#x41" reads the hex digits "41" and gives 65, and "#65" gives the same value.
    return value <= 0x10FFFF ? value : 0;
}

// Resolves character references: "&" followed by at most nine ASCII characters and ";". The
// name is folded to lower case; decimal and hexadecimal numbers give that character (a pair of
// surrogates above U+FFFF), other names are looked up among the named entities. A reference
// without a value, or with the value 0, stays as written.
std::u16string UnescapeAttribute(std::u16string_view value) {
    std::u16string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char16_t c = value[i];
        if (c != u'&') {
            out.push_back(c);
            continue;
        }
        size_t semicolon = std::u16string_view::npos;
        // The ';' must come within ten characters of the '&', so the name has at most nine
        // characters and fits `lower`. A character at or above 0x80 ends the search early, because
        // no reference name contains one.
        for (size_t j = i + 1; j < value.size() && j <= i + 10; ++j) {
            if (value[j] == u';') {
                semicolon = j;
                break;
            }
            if (value[j] >= 0x80) {
                break;
            }
        }
        if (semicolon == std::u16string_view::npos) {
            out.push_back(c);
            continue;
        }
        // At most nine characters, because the loop above stops at i + 10.
        char16_t lower[9];
        const size_t length = semicolon - i - 1;
        for (size_t k = 0; k < length; ++k) {
            lower[k] = AsciiLower(value[i + 1 + k]);
        }
        const char32_t code = ReferenceValue(std::u16string_view(lower, length));
        if (code == 0) {
            out.push_back(c);
            continue;
        }
        // Example: U+1F600 minus 0x10000 is 0xF600. Its upper ten bits, 0x3D, give 0xD83D, and its
        // lower ten bits, 0x200, give 0xDE00.
        if (code > 0xFFFF) {
            out.push_back(char16_t(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(code));
        }
        // The loop's ++i then resumes just past the ';'.
        i = semicolon;
    }
    return out;
}

std::string ErrorText(int error) {
    // The form of strerror_r used here returns the message pointer, which may point into `buffer`
    // or to a fixed string. It is copied into the std::string before `buffer` goes out of scope.
    char buffer[256];
    return strerror_r(error, buffer, sizeof buffer);
}

std::string TrimAscii(std::string text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.back())) {
        text.pop_back();
    }
    size_t first = 0;
    while (first < text.size() && blank(text[first])) {
        ++first;
    }
    return text.substr(first);
}

// The encoding named in an XML declaration at the very start of the text ("<?xml" followed by
// a blank); empty when there is none.
std::string DeclaredEncoding(std::u16string_view head) {
    // "<?xml-stylesheet" and the like do not count: a blank must follow "<?xml". `head` holds at
    // most the first 1024 characters, so a declaration must start at its very beginning.
    if (head.substr(0, 5) != u"<?xml" || head.size() < 6 || !IsBlank(head[5])) {
        return {};
    }
    const size_t close = head.find(u"?>");
    const size_t limit = close == std::u16string_view::npos ? head.size() : close;
    // Attributes are read from just after "<?xml" up to "?>", or up to the end of `head` when the
    // declaration is cut off. Only the first "encoding" attribute counts, and one without a value
    // gives an empty result.
    AttributeScanner scanner(head, 5, limit);
    AttributeToken token;
    while (scanner.Next(token)) {
        if (!token.IsStray() &&
            head.substr(token.nameBegin, token.nameEnd - token.nameBegin) == u"encoding") {
            if (!token.hasValue) {
                return {};
            }
            return TrimAscii(base::Utf16ToUtf8(
                head.substr(token.valueBegin, token.valueEnd - token.valueBegin)));
        }
    }
    return {};
}

// The charset named by a "meta" element of an HTML document ("charset=" inside the tag, as in
// <meta http-equiv="Content-Type" content="text/html; charset=windows-1251">); empty if none.
std::string MetaCharset(std::u16string_view head) {
    // Lower-casing keeps the length, so the offsets found in `lower` index the same characters in
    // `head`. The value is then taken from `head` with its case kept.
    std::u16string lower(head);
    for (char16_t& c : lower) {
        c = AsciiLower(c);
    }
    for (size_t pos = lower.find(u"<meta"); pos != std::u16string::npos;
         pos = lower.find(u"<meta", pos + 5)) {
        // The tag ends at its first '>', or at the end of `head`. A "charset=" found only after
        // that belongs to a later tag, so it is skipped here and picked up when its own "<meta"
        // comes round.
        const size_t end = std::min(lower.find(u'>', pos), lower.size());
        const size_t key = lower.find(u"charset=", pos);
        if (key == std::u16string::npos || key >= end) {
            continue;
        }
        size_t begin = key + 8;
        if (begin < end && (lower[begin] == u'"' || lower[begin] == u'\'')) {
            ++begin;
        }
        size_t stop = begin;
        while (stop < end && !IsBlank(lower[stop]) && lower[stop] != u'"' && lower[stop] != u'\'' &&
               lower[stop] != u';' && lower[stop] != u'/') {
            ++stop;
        }
        // Example: <meta charset="UTF-8"> skips the opening quote after "charset=", stops at the
        // closing quote and gives "UTF-8".
        return base::Utf16ToUtf8(head.substr(begin, stop - begin));
    }
    return {};
}

// The temporary file beside the target, as a mkstemp pattern: the target's name followed by
// ".XXXXXX". A file name may have at most 255 bytes, so the name part is cut short (never inside
// a UTF-8 sequence) when the suffix would take it past that: every name the file system takes
// can be written.
std::string TemporaryPattern(const std::string& target) {
    constexpr size_t kNameMax = 255;
    constexpr std::string_view kSuffix = ".XXXXXX";
    const size_t slash = target.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // Only the last path component is measured. With no '/' the whole target is the name.
    size_t keep = target.size() - nameStart;
    if (keep + kSuffix.size() > kNameMax) {
        keep = kNameMax - kSuffix.size();
        // Example: a 252-byte name plus the 7-byte suffix makes 259, so `keep` becomes 248. If
        // byte 248 is a UTF-8 continuation byte (10xxxxxx), `keep` steps back until the first byte
        // left out is a lead byte, so no character is split.
        while (keep > 0 && (static_cast<unsigned char>(target[nameStart + keep]) & 0xC0) == 0x80) {
            --keep;  // the first byte left out continues a character: leave out all of it
        }
    }
    return target.substr(0, nameStart + keep) + std::string(kSuffix);
}

// Writes a file completely beside the target, then renames it over the target, so the old file
// stays whole if anything fails. A symbolic link is followed, so the file it points to is the
// one replaced. An existing file keeps its permission bits. 0 on success, else an errno value.
int ReplaceFile(const std::string& path, const std::string& bytes) {
    std::string target = path;
    // realpath succeeds only for an existing path. For a new file the path is used as given, and
    // the temporary file is made beside it.
    if (char* resolved = realpath(path.c_str(), nullptr)) {
        target = resolved;
        free(resolved);
    }
    mode_t mode = 0644;
    struct stat st {};
    // A missing target keeps the default 0644. An existing one must be a regular file, and its
    // permission bits, including setuid, setgid and sticky, are carried over.
    if (stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        }
        mode = st.st_mode & 07777;
    }
    std::string temp = TemporaryPattern(target);
    // mkstemp replaces the XXXXXX in `temp` with the name it created and opens that file with mode
    // 0600, so fchmod below sets the intended bits.
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    if (fchmod(fd, mode) != 0) {
        error = errno;
    }
    // write may take fewer bytes than asked, so the loop resumes at `done`. An interrupted call is
    // retried, and any other failure stops the loop with its errno.
    for (size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno != EINTR) {
                error = errno;
            }
            continue;
        }
        done += static_cast<size_t>(n);
    }
    // The data is forced to disk before the rename. Otherwise a crash could leave the target name
    // pointing at an incomplete file.
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    // rename replaces the target in one step, so readers see either the whole old file or the
    // whole new one.
    if (error == 0 && rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    // On any failure the half-written temporary file is removed, and the target stays as it was.
    if (error != 0) {
        unlink(temp.c_str());
    }
    return error;
}

// Element names of the open elements, found by name in constant time, so that an end tag is
// matched without walking the whole stack (a deeply nested document stays linear).
struct NameHash {
    // FNV-1a over the name's code units. With `fold`, each character is lower-cased first, so
    // names that NameEqual treats as equal also hash equal, which the unordered_map relies on.
    bool fold = false;
    size_t operator()(std::u16string_view name) const {
        size_t hash = 1469598103934665603ull;
        for (char16_t c : name) {
            hash = (hash ^ (fold ? AsciiLower(c) : c)) * 1099511628211ull;
        }
        return hash;
    }
};
// Must use the same `fold` as NameHash. Parse builds both from the same flag.
struct NameEqual {
    bool fold = false;
    bool operator()(std::u16string_view a, std::u16string_view b) const {
        return fold ? EqualsIgnoringAsciiCase(a, b) : a == b;
    }
};
using OpenNames =
    std::unordered_map<std::u16string_view, std::vector<uint32_t>, NameHash, NameEqual>;

}  // namespace

// Leaves an empty text and an index holding only the root entry, so every lookup stays within the
// index.
XmlDocument::XmlDocument() {
    Empty();
}

// Parses at once. The result of SetText is dropped here, and the log shows what went wrong.
XmlDocument::XmlDocument(std::u16string_view text) {
    SetText(text);
}

XmlDocument::LogField XmlDocument::LogText(std::string_view name, std::u16string_view text) {
    // The cut is by code units, so it may split a surrogate pair. Log then escapes the text and
    // cuts it again.
    return {name, std::u16string(text.substr(0, kLogTextLimit)), 0, false};
}

XmlDocument::LogField XmlDocument::LogText(std::string_view name, std::string_view text) {
    return {name, base::Utf8ToUtf16(text.substr(0, kLogTextLimit)), 0, false};
}

void XmlDocument::Log(std::string_view keyword, std::initializer_list<LogField> fields) {
    // When the log is closed, Log does nothing, and callers check LogIsOpen before building costly
    // fields.
    if (!LogIsOpen()) {
        return;
    }
    std::u16string entry = u"<" + base::AsciiToUtf16(keyword);
    for (const LogField& field : fields) {
        entry += u' ';
        entry += base::AsciiToUtf16(field.name);
        entry += u"=\"";
        if (field.numeric) {
            entry += base::AsciiToUtf16(std::to_string(field.number));
        } else {
            // Escaped, then cut at a whole character or reference, so one entry stays short.
            const std::u16string escaped = EscapeAttribute(field.text);
            // Escaping may lengthen the text past the limit. Example: with 105 escaped characters
            // and an "&amp;" starting at 97, its ';' at 101 lies past the cut of 100, so the cut
            // moves back to 97 and the reference is dropped whole.
            size_t cut = std::min(escaped.size(), kLogTextLimit);
            if (cut < escaped.size()) {
                const size_t amp = escaped.rfind(u'&', cut);
                if (amp != std::u16string::npos && escaped.find(u';', amp) >= cut) {
                    cut = amp;
                }
            }
            entry.append(escaped, 0, cut);
        }
        entry += u'"';
    }
    entry += u"/>";
    m_resultLog += entry;
}

void XmlDocument::Empty() {
    m_text.clear();
    // Reset(0) keeps just entry 0, the root that stands for the whole text.
    m_index.Reset(0);
    m_parent = m_current = m_child = 0;
    m_nodeKind = 0;
}

bool XmlDocument::SetText(std::u16string_view text) {
    m_resultLog.clear();
    // Text longer than kMaxTextLength is refused whole, and the document is left empty rather than
    // holding the previous text.
    if (text.size() > kMaxTextLength) {
        Empty();
        Log("file_error", {LogText("msg", "text too long")});
        return false;
    }
    m_text.assign(text);
    return Parse();
}

void XmlDocument::SetIgnoreNameCase(bool ignore) {
    // Takes effect for FindNextElement at once. Parse reads the flag when it runs, so end tags are
    // matched by the setting that held at the last parse.
    m_flags = ignore ? (m_flags | kFlagIgnoreNameCase) : (m_flags & ~kFlagIgnoreNameCase);
}

bool XmlDocument::NamesEqual(std::u16string_view a, std::u16string_view b) const {
    return (m_flags & kFlagIgnoreNameCase) ? EqualsIgnoringAsciiCase(a, b) : a == b;
}

std::u16string_view XmlDocument::ElementName(uint32_t index) const {
    // Index 0 is the root, which has no name. An index past the last entry also gives an empty
    // name.
    if (index == 0 || index >= m_index.Count()) {
        return {};
    }
    const ElementEntry& entry = m_index.At(index);
    const std::u16string_view text = m_text;
    // The name runs from just after '<' for as long as NameLength accepts name characters, never
    // past the start tag.
    const size_t limit = entry.start + entry.StartTagLength();
    return text.substr(entry.start + 1, NameLength(text, entry.start + 1, limit));
}

// ---- Parsing ------------------------------------------------------------------------------

void XmlDocument::LinkLastChild(uint32_t parent, uint32_t child) {
    // Sibling lists keep one rule: the first child's previousSibling is the last child, and the
    // last child's nextSibling is 0. That lets a child be appended without walking the list.
    ElementEntry& owner = m_index.At(parent);
    ElementEntry& added = m_index.At(child);
    added.parent = parent;
    added.nextSibling = 0;
    if (owner.firstChild == 0) {
        owner.firstChild = child;
        // The only child is its own previous sibling, which keeps the rule above.
        added.previousSibling = child;
        return;
    }
    ElementEntry& first = m_index.At(owner.firstChild);
    // The old last child, found through the first child, now points to the new one, and the new
    // one becomes the first child's previousSibling.
    m_index.At(first.previousSibling).nextSibling = child;
    added.previousSibling = first.previousSibling;
    first.previousSibling = child;
}

// An element whose end tag never came ends at its start tag; its children move up to follow it
// as siblings, in their order.
void XmlDocument::MakeUnended(uint32_t index) {
    ElementEntry& entry = m_index.At(index);
    // The entry is cut back to its start tag alone, with no end tag. Its text after the start tag
    // now belongs to the parent.
    entry.length = entry.StartTagLength();
    entry.SetTagLengths(entry.StartTagLength(), 0);
    entry.flags |= kEntryUnended;
    const uint32_t first = entry.firstChild;
    if (first == 0) {
        return;
    }
    const uint32_t parent = entry.parent;
    const uint32_t last = m_index.At(first).previousSibling;
    // Every moved child takes the unended element's parent, so the whole family moves up one
    // level.
    for (uint32_t c = first; c != 0; c = m_index.At(c).nextSibling) {
        m_index.At(c).parent = parent;
    }
    const uint32_t after = entry.nextSibling;
    entry.nextSibling = first;
    entry.firstChild = 0;
    m_index.At(first).previousSibling = index;
    // The children are spliced in between the unended element and its old next sibling, in their
    // order.
    m_index.At(last).nextSibling = after;
    if (after != 0) {
        m_index.At(after).previousSibling = last;
    } else {
        // The unended element was the last child, so the last moved child becomes the new last,
        // which the first child's previousSibling must name.
        m_index.At(m_index.At(parent).firstChild).previousSibling = last;
    }
}

// Depths and first-child marks follow from the links; they are set once after the scan, since
// rebuilding unended elements moves whole families up a level.
void XmlDocument::FinishIndex() {
    // Entries are numbered in the order their start tags appear, and a parent always opens before
    // its children. After unended elements move their children up, each parent still has a lower
    // index than its children, so one forward pass finds every parent's depth already set.
    const uint32_t count = m_index.Count();
    for (uint32_t i = 1; i < count; ++i) {
        ElementEntry& entry = m_index.At(i);
        const ElementEntry& parent = m_index.At(entry.parent);
        uint32_t depth = 0;
        if (entry.parent != 0) {
            depth = std::min<uint32_t>(parent.Depth() + 1, kEntryDepthMask);
        }
        // Depth is capped at kEntryDepthMask, so a deeper element shares the cap. The first-child
        // mark is cleared or set again, because moved children may have changed which child is
        // first.
        entry.flags = (entry.flags & ~(kEntryDepthMask | kEntryFirstChild)) | depth |
                      (parent.firstChild == i ? kEntryFirstChild : 0);
    }
}

// End of a document type declaration starting at text[lt]: its quoted strings and its internal
// subset in brackets (with the comments in it) are passed over. npos when it does not end.
size_t XmlDocument::ScanDoctype(size_t lt) const {
    const std::u16string_view text = m_text;
    const size_t npos = std::u16string_view::npos;
    // 9 skips "<!DOCTYPE".
    size_t p = lt + 9;
    while (p < text.size()) {
        const char16_t c = text[p];
        // A quoted string may contain '>' and '[', so it is passed over whole. A string that never
        // closes means the declaration does not end.
        if (c == u'"' || c == u'\'') {
            const size_t close = text.find(c, p + 1);
            if (close == npos) {
                return npos;
            }
            p = close + 1;
        } else if (c == u'[') {
            ++p;
            for (;;) {
                if (p >= text.size()) {
                    return npos;
                }
                const char16_t d = text[p];
                if (d == u'"' || d == u'\'') {
                    const size_t close = text.find(d, p + 1);
                    if (close == npos) {
                        return npos;
                    }
                    p = close + 1;
                } else if (text.substr(p, 4) == u"<!--") {
                    const size_t close = text.find(u"-->", p + 4);
                    if (close == npos) {
                        return npos;
                    }
                    p = close + 3;
                } else if (d == u']') {
                    ++p;
                    break;
                } else {
                    ++p;
                }
            }
        } else if (c == u'>') {
            return p + 1;
        } else {
            ++p;
        }
    }
    return npos;
}

bool XmlDocument::Parse() {
    // The cursor is reset, since entries from the previous text no longer apply.
    m_parent = m_current = m_child = 0;
    m_nodeKind = 0;
    // Reset is given the text length, and the root entry 0 spans the whole text.
    m_index.Reset(m_text.size());
    m_index.At(0).length = static_cast<uint32_t>(m_text.size());

    const std::u16string_view text = m_text;
    const size_t n = text.size();
    const size_t npos = std::u16string_view::npos;
    const bool fold = (m_flags & kFlagIgnoreNameCase) != 0;

    struct Open {
        uint32_t entry;
        std::u16string_view name;
    };
    // `open` is the stack of elements awaiting their end tags, innermost last. `names` maps each
    // name to that element's stack positions, innermost last, so an end tag finds its match
    // without walking the stack.
    std::vector<Open> open;
    OpenNames names(16, NameHash{fold}, NameEqual{fold});

    bool syntaxLogged = false;
    // Every bad tag marks the document ill-formed, but only the first one is logged, so a broken
    // file does not flood the log.
    const auto tagProblem = [&](size_t offset, size_t offset2) {
        MarkIllFormed();
        if (!syntaxLogged) {
            syntaxLogged = true;
            Log("first_tag_syntax", {LogNumber("offset", offset), LogNumber("offset2", offset2)});
        }
    };
    // The element is always the innermost of its name, so its stack position is the last in its
    // list. A list that becomes empty is removed, so find() reports the name as no longer open.
    const auto forget = [&](const Open& element) {
        const auto it = names.find(element.name);
        it->second.pop_back();
        if (it->second.empty()) {
            names.erase(it);
        }
    };
    // Every open element from stack position `from` up becomes unended. Outermost first, so
    // each child moves up once, straight to the element that stays open (or the root).
    const auto unendFrom = [&](size_t from) {
        // Logged innermost first, which is the order the problems appear when reading back from
        // the end tag.
        for (size_t k = open.size(); k-- > from;) {
            MarkIllFormed();
            if (LogIsOpen()) {
                Log("unended_start_tag", {LogText("tagname", open[k].name),
                                          LogNumber("offset", m_index.At(open[k].entry).start)});
            }
        }
        for (size_t k = from; k < open.size(); ++k) {
            MakeUnended(open[k].entry);
            forget(open[k]);
        }
        open.resize(from);
    };

    size_t pos = 0;
    while (pos < n) {
        // Text outside markup is not indexed, so the scan jumps from one '<' to the next.
        const size_t lt = text.find(u'<', pos);
        if (lt == npos) {
            break;
        }
        // A '<' as the last character can start nothing.
        if (lt + 1 >= n) {
            tagProblem(lt, n);
            break;
        }
        const char16_t kind = text[lt + 1];
        if (kind == u'!') {
            // Comments, CDATA sections, declarations and processing instructions are skipped whole
            // and add no entry. One that never ends stops the scan, and the open elements are then
            // closed as unended after the loop.
            if (text.substr(lt, 4) == u"<!--") {
                const size_t close = text.find(u"-->", lt + 4);
                if (close == npos) {
                    tagProblem(lt, n);
                    break;
                }
                pos = close + 3;
            } else if (text.substr(lt, 9) == u"<![CDATA[") {
                const size_t close = text.find(u"]]>", lt + 9);
                if (close == npos) {
                    tagProblem(lt, n);
                    break;
                }
                pos = close + 3;
            } else if (EqualsIgnoringAsciiCase(text.substr(lt, 9), u"<!DOCTYPE")) {
                const size_t end = ScanDoctype(lt);
                if (end == npos) {
                    MarkIllFormed();
                    Log("doctype_tag_syntax", {LogNumber("offset", lt)});
                    break;
                }
                pos = end;
            } else {
                // Any other "<!" is taken as a bad tag running to the next '>'.
                const size_t close = text.find(u'>', lt + 2);
                tagProblem(lt, close == npos ? n : close + 1);
                if (close == npos) {
                    break;
                }
                pos = close + 1;
            }
        } else if (kind == u'?') {
            const size_t close = text.find(u"?>", lt + 2);
            if (close == npos) {
                tagProblem(lt, n);
                break;
            }
            pos = close + 2;
        } else if (kind == u'/') {
            // End tag: "</" name, optional blanks, ">".
            const size_t nameBegin = lt + 2;
            // Blanks may follow the name. Any other character makes the tag malformed, and the tag
            // then runs to the next '>'.
            const size_t nameLength = NameLength(text, nameBegin, n);
            size_t p = nameBegin + nameLength;
            while (p < n && IsBlank(text[p])) {
                ++p;
            }
            bool malformed = nameLength == 0;
            if (p < n && text[p] != u'>') {
                malformed = true;
                p = text.find(u'>', p);
            }
            if (p >= n) {
                tagProblem(lt, n);
                break;
            }
            const size_t tagEnd = p + 1;
            pos = tagEnd;
            // A bad tag with a name and a size within kMaxEndTagLength still closes its element.
            // One without a name, or one too long, is only reported and skipped.
            const bool usable = nameLength != 0 && tagEnd - lt <= kMaxEndTagLength;
            if (malformed || !usable) {
                tagProblem(lt, tagEnd);
            }
            if (!usable) {
                continue;
            }
            const std::u16string_view name = text.substr(nameBegin, nameLength);
            // An end tag naming no open element is dropped, and the scan goes on.
            const auto it = names.find(name);
            if (it == names.end()) {
                MarkIllFormed();
                if (LogIsOpen()) {
                    Log("lone_end_tag", {LogText("tagname", name), LogNumber("offset", lt)});
                }
                continue;
            }
            // Example: for "<a><b></a>", "</a>" matches `a` at stack position 0, so `b` at
            // position 1 becomes unended and ends at its start tag. Anything inside `b` moves up
            // into `a`.
            const size_t match = it->second.back();
            unendFrom(match + 1);
            ElementEntry& closed = m_index.At(open[match].entry);
            closed.length = static_cast<uint32_t>(tagEnd - closed.start);
            closed.SetTagLengths(closed.StartTagLength(), static_cast<uint32_t>(tagEnd - lt));
            forget(open[match]);
            open.pop_back();
        } else if (IsNameStart(kind)) {
            // Start tag or empty-element tag.
            const size_t nameLength = NameLength(text, lt + 1, n);
            AttributeScanner scanner(text, lt + 1 + nameLength, n);
            AttributeToken token;
            bool malformed = false;
            bool empty = false;
            size_t tagEnd = npos;
            // Stray tokens do not end the tag. A '/' not followed by '>', or a '?', is skipped as
            // a fault, and the scan goes on to the real end.
            for (;;) {
                while (scanner.Next(token)) {
                    malformed = malformed || token.IsStray();
                }
                const size_t p = scanner.Position();
                if (p >= n) {
                    break;
                }
                if (text[p] == u'>') {
                    tagEnd = p + 1;
                    break;
                }
                if (text[p] == u'/' && p + 1 < n && text[p + 1] == u'>') {
                    tagEnd = p + 2;
                    empty = true;
                    break;
                }
                malformed = true;  // a '/' or '?' inside the tag
                scanner.Skip();
            }
            if (tagEnd == npos) {
                tagProblem(lt, n);
                break;
            }
            pos = tagEnd;
            // A start tag longer than kMaxStartTagLength is skipped with no entry. Its content
            // then belongs to the enclosing element.
            if (tagEnd - lt > kMaxStartTagLength) {
                tagProblem(lt, tagEnd);
                continue;
            }
            if (malformed) {
                tagProblem(lt, tagEnd);
            }
            // A new element's parent is the innermost open element, or the root 0 at top level.
            const uint32_t parent = open.empty() ? 0 : open.back().entry;
            const uint32_t index = m_index.Add();
            ElementEntry& entry = m_index.At(index);
            entry.start = static_cast<uint32_t>(lt);
            entry.length = static_cast<uint32_t>(tagEnd - lt);
            entry.SetTagLengths(entry.length, 0);
            LinkLastChild(parent, index);
            // An empty-element tag is complete and is never pushed on the stack, so no end tag can
            // match it.
            if (!empty) {
                const std::u16string_view name = text.substr(lt + 1, nameLength);
                names[name].push_back(static_cast<uint32_t>(open.size()));
                open.push_back({index, name});
            }
        } else {
            tagProblem(lt, lt + 1);  // a '<' that starts no markup
            pos = lt + 1;
        }
    }
    // Elements still open when the text ends are closed as unended, and each is logged.
    unendFrom(0);
    FinishIndex();

    // A usable document has exactly one top-level element. A missing root or a second top-level
    // element makes the result false, even when every tag is well formed.
    const uint32_t first = m_index.At(0).firstChild;
    bool oneRoot = true;
    if (first == 0) {
        oneRoot = false;
        Log("no_root_element");
    } else if (const uint32_t sibling = m_index.At(first).nextSibling; sibling != 0) {
        oneRoot = false;
        Log("root_has_sibling", {LogText("tagname", ElementName(sibling)),
                                 LogNumber("offset", m_index.At(sibling).start)});
    }
    return oneRoot && IsWellFormed();
}

// ---- Navigation and attributes -----------------------------------------------------------

bool XmlDocument::FindNextElement(std::u16string_view name) {
    // With no current element the search starts at the parent's first child. Otherwise it starts
    // after the current one, so repeated calls step through the same-named siblings in order.
    uint32_t candidate =
        m_current != 0 ? m_index.At(m_current).nextSibling : m_index.At(m_parent).firstChild;
    for (; candidate != 0; candidate = m_index.At(candidate).nextSibling) {
        if (NamesEqual(ElementName(candidate), name)) {
            m_current = candidate;
            m_child = 0;
            m_nodeKind = 1;
            return true;
        }
    }
    return false;
}

bool XmlDocument::EnterElement() {
    if (m_current == 0) {
        return false;
    }
    // Entering makes the current element the parent. `m_child` holds the child last left from this
    // element, so entering again resumes there, or at no current element when it is 0.
    m_parent = m_current;
    m_current = m_child;
    m_child = 0;
    m_nodeKind = m_current != 0 ? 1 : 0;
    return true;
}

bool XmlDocument::LeaveElement() {
    if (m_parent == 0) {
        return false;
    }
    // The element just left is kept in `m_child`, so EnterElement can come back to it.
    m_child = m_current;
    m_current = m_parent;
    m_parent = m_index.At(m_parent).parent;
    m_nodeKind = 1;
    return true;
}

std::u16string XmlDocument::GetAttribute(std::u16string_view name) const {
    if (m_current == 0) {
        return {};
    }
    const ElementEntry& entry = m_index.At(m_current);
    const std::u16string_view text = m_text;
    const size_t limit = entry.start + entry.StartTagLength();
    AttributeScanner scanner(text, entry.start + 1 + ElementName(m_current).size(), limit);
    AttributeToken token;
    while (scanner.Next(token)) {
        // Attribute names are compared exactly, whatever SetIgnoreNameCase says. The first match
        // wins.
        if (!token.IsStray() &&
            text.substr(token.nameBegin, token.nameEnd - token.nameBegin) == name) {
            // An attribute without a value gives the same empty string as a missing one.
            if (!token.hasValue) {
                return {};
            }
            return UnescapeAttribute(
                text.substr(token.valueBegin, token.valueEnd - token.valueBegin));
        }
    }
    return {};
}

// Replaces text[pos, pos + removed) with `inserted` and moves the index along: everything that
// starts at or after pos moves by the difference, and `grownFrom` with all its ancestors grows
// by it.
void XmlDocument::Splice(size_t pos, size_t removed, std::u16string_view inserted,
                         uint32_t grownFrom) {
    m_text.replace(pos, removed, inserted);
    // Unsigned wraparound lets one addition both grow and shrink. Example: removing 5 characters
    // and inserting 2 gives 2^32 - 3, and adding that to a start of 100 gives 97.
    const uint32_t delta = static_cast<uint32_t>(inserted.size() - removed);  // modulo 2^32
    const uint32_t count = m_index.Count();
    for (uint32_t i = 1; i < count; ++i) {
        ElementEntry& entry = m_index.At(i);
        // Entries starting before pos are unchanged. Ones at or after it, such as a following
        // sibling, move by delta.
        if (entry.start >= pos) {
            entry.start += delta;
        }
    }
    // Only elements that contain the edit change length. Walking the parent links from `grownFrom`
    // reaches exactly those.
    for (uint32_t a = grownFrom; a != 0; a = m_index.At(a).parent) {
        m_index.At(a).length += delta;
    }
    m_index.At(0).length = static_cast<uint32_t>(m_text.size());
}

bool XmlDocument::SetAttribute(std::u16string_view name, std::u16string_view value) {
    if (m_current == 0 || !IsWritableName(name)) {
        return false;
    }
    const ElementEntry& entry = m_index.At(m_current);
    const std::u16string_view text = m_text;
    const size_t limit = entry.start + entry.StartTagLength();
    size_t insertAt = entry.start + 1 + ElementName(m_current).size();
    AttributeScanner scanner(text, insertAt, limit);
    AttributeToken token;
    bool found = false;
    // Set when the last attribute so far ends in "name=" with nothing after it, so text placed
    // after it would read as its value.
    bool lastValueEmptyUnquoted = false;
    while (scanner.Next(token)) {
        if (token.IsStray()) {
            continue;
        }
        if (text.substr(token.nameBegin, token.nameEnd - token.nameBegin) == name) {
            found = true;
            break;
        }
        // A new attribute goes after the last real one, before the tag's closing "/>" or ">" and
        // any stray text.
        insertAt = token.end;
        lastValueEmptyUnquoted =
            token.hasValue && !token.quoted && token.valueBegin == token.valueEnd;
    }
    const std::u16string quoted = u"\"" + EscapeAttribute(value) + u"\"";
    size_t from = insertAt;
    size_t to = insertAt;
    std::u16string replacement;
    if (found && token.hasValue) {
        // For a quoted value the replacement starts at its opening quote, and the new value is
        // always written in double quotes. Example: a='x' becomes a="v".
        from = token.quoted ? token.valueBegin - 1 : token.valueBegin;
        to = token.end;
        replacement = quoted;
    } else if (found) {
        // For a bare attribute such as <a x>, `="value"` is added after its name.
        from = to = token.nameEnd;
        replacement = u"=" + quoted;
    } else {
        replacement = u" " + std::u16string(name) + u"=" + quoted;
        if (lastValueEmptyUnquoted) {
            // "a=" followed by the new attribute would read as a's unquoted value: give a its
            // empty value in quotes first.
            replacement = u"\"\"" + replacement;
        }
    }
    // Both limits are checked before anything changes, so a refused edit leaves the text and the
    // index as they were.
    const size_t startTag = entry.StartTagLength() - (to - from) + replacement.size();
    if (startTag > kMaxStartTagLength ||
        m_text.size() - (to - from) + replacement.size() > kMaxTextLength) {
        return false;
    }
    // Only the start tag changes, and the end tag keeps its length. Splice then moves the later
    // entries and grows this element and its ancestors.
    m_index.At(m_current).SetTagLengths(static_cast<uint32_t>(startTag), entry.EndTagLength());
    Splice(from, to - from, replacement, m_current);
    return true;
}

bool XmlDocument::AppendElement(std::u16string_view name) {
    // "<name/>" is the name plus 3 characters, the same count as the end tag "</name>" the element
    // would get if content were later added to it.
    if (!IsWritableName(name) || name.size() + 3 > kMaxEndTagLength) {
        return false;
    }
    const std::u16string element = u"<" + std::u16string(name) + u"/>" + std::u16string(kLineBreak);
    const uint32_t tagLength = static_cast<uint32_t>(name.size() + 3);

    uint32_t parent = m_parent;
    size_t pos;          // where the text goes
    size_t removed = 0;  // characters it replaces
    std::u16string inserted;
    size_t newStart;  // where the new element's '<' ends up
    // After the current element, the text goes at the next '<' past its end. A line break that
    // follows the current element thus stays with it, and without a later tag the text goes at the
    // end.
    if (m_current != 0) {
        // After the current element: at the next tag after its end (past its line break).
        parent = m_index.At(m_current).parent;
        pos = m_text.find(u'<', m_index.At(m_current).End());
        if (pos == std::u16string::npos) {
            pos = m_text.size();
        }
        inserted = element;
        newStart = pos;
    } else if (parent == 0) {
        pos = m_text.size();
        inserted = element;
        newStart = pos;
    } else {
        const ElementEntry& owner = m_index.At(parent);
        // An unended element ends at its start tag, so nothing can go inside it.
        if (owner.flags & kEntryUnended) {
            return false;  // it has no content to append to
        }
        if (owner.EndTagLength() == 0) {
            // "<p/>" becomes "<p>", a line break, the element, and "</p>".
            const std::u16string_view ownerName = ElementName(parent);
            if (ownerName.size() + 3 > kMaxEndTagLength) {
                return false;
            }
            // Example: "<p/>" loses its '/', and ">\r\n<q/>\r\n</p" goes in its place. The old '>'
            // then closes "</p", giving "<p>\r\n<q/>\r\n</p>".
            pos = owner.start + owner.StartTagLength() - 2;  // the '/' of "/>"
            removed = 1;
            inserted =
                u">" + std::u16string(kLineBreak) + element + u"</" + std::u16string(ownerName);
            newStart = pos + 1 + kLineBreak.size();
        } else if (owner.length == owner.StartTagLength() + owner.EndTagLength()) {
            // Nothing between the tags: a line break after the start tag, then the element.
            pos = owner.start + owner.StartTagLength();
            // The owner has both tags with nothing between, as in "<p></p>". The line break keeps
            // the new element off the start tag's line.
            inserted = std::u16string(kLineBreak) + element;
            newStart = pos + kLineBreak.size();
        } else {
            // The element goes in as the last content, right before the end tag.
            pos = owner.End() - owner.EndTagLength();  // just before the end tag
            inserted = element;
            newStart = pos;
        }
    }
    if (m_text.size() - removed + inserted.size() > kMaxTextLength) {
        return false;
    }
    // The owner's start tag lost its '/' ("<p/>" 4 characters becomes "<p>" 3), and it gains an
    // end tag of its name plus 3. This is done before Splice, which adds the whole delta to the
    // owner's total length.
    if (parent != 0 && removed == 1) {
        ElementEntry& owner = m_index.At(parent);
        owner.SetTagLengths(owner.StartTagLength() - 1,
                            static_cast<uint32_t>(ElementName(parent).size() + 3));
    }
    Splice(pos, removed, inserted, parent);

    // The new entry gets the highest index, after its parent. Its depth is computed here, since
    // FinishIndex runs only after a full parse.
    const uint32_t index = m_index.Add();
    ElementEntry& added = m_index.At(index);
    added.start = static_cast<uint32_t>(newStart);
    added.length = tagLength;
    added.SetTagLengths(tagLength, 0);
    const uint32_t depth =
        parent == 0 ? 0 : std::min<uint32_t>(m_index.At(parent).Depth() + 1, kEntryDepthMask);
    // The new element goes in right after the current one in the sibling list. It is never a first
    // child, so only the depth goes into its flags.
    if (m_current != 0) {
        ElementEntry& before = m_index.At(m_current);
        ElementEntry& fresh = m_index.At(index);
        fresh.parent = parent;
        fresh.previousSibling = m_current;
        fresh.nextSibling = before.nextSibling;
        if (before.nextSibling != 0) {
            m_index.At(before.nextSibling).previousSibling = index;
        } else {
            // The current element was the last child, so the first child's previousSibling must
            // now name the new last one.
            m_index.At(m_index.At(parent).firstChild).previousSibling = index;
        }
        before.nextSibling = index;
        fresh.flags = depth;
    } else {
        // Otherwise it becomes the parent's last child, and the first-child mark is set when it is
        // the only one.
        LinkLastChild(parent, index);
        ElementEntry& fresh = m_index.At(index);
        fresh.flags = depth | (m_index.At(parent).firstChild == index ? kEntryFirstChild : 0);
    }
    m_current = index;
    m_child = 0;
    m_nodeKind = 1;
    return true;
}

// ---- Files --------------------------------------------------------------------------------

bool XmlDocument::LoadFile(const std::string& path) {
    m_resultLog.clear();
    // The byte order mark flags describe the last file loaded, and SaveBytes writes the same mark
    // back, so they are cleared before a new load.
    m_flags &= ~kBomFlags;
    Empty();
    // O_NONBLOCK keeps opening a FIFO from waiting for a writer. fstat below then refuses anything
    // but a regular file.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Log("file_error", {LogText("msg", ErrorText(errno))});
        return false;
    }
    struct stat st {};
    std::string failure;
    // The size is checked against kMaxFileBytes before reading, and again while reading below,
    // since the file may grow in between.
    if (fstat(fd, &st) != 0) {
        failure = ErrorText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        failure = S_ISDIR(st.st_mode) ? ErrorText(EISDIR) : "not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        failure = "file larger than " + std::to_string(kMaxFileBytes) + " bytes";
    }
    std::string bytes;
    if (failure.empty()) {
        bytes.reserve(static_cast<size_t>(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                failure = ErrorText(errno);
                break;
            }
            if (got == 0) {
                break;
            }
            // The check comes before the append, so `bytes` never goes past kMaxFileBytes.
            if (bytes.size() + static_cast<size_t>(got) > kMaxFileBytes) {
                failure = "file larger than " + std::to_string(kMaxFileBytes) + " bytes";
                break;
            }
            bytes.append(buffer, static_cast<size_t>(got));
        }
    }
    close(fd);
    if (!failure.empty()) {
        Log("file_error", {LogText("msg", failure)});
        return false;
    }
    Log("read", {LogNumber("length", bytes.size())});
    bool complete = true;
    // A file that shrank is still decoded and parsed, but the load reports false.
    if (bytes.size() < static_cast<uint64_t>(st.st_size)) {
        // The file shrank while it was read.
        complete = false;
        Log("truncation_error",
            {LogNumber("n", static_cast<uint64_t>(st.st_size)), LogNumber("length", bytes.size())});
    }
    return Decode(bytes) && complete;
}

bool XmlDocument::LoadBytes(std::string_view bytes) {
    m_resultLog.clear();
    m_flags &= ~kBomFlags;
    Empty();
    // Has the same limit as LoadFile, so both paths accept the same inputs.
    if (bytes.size() > kMaxFileBytes) {
        Log("file_error",
            {LogText("msg", "larger than " + std::to_string(kMaxFileBytes) + " bytes")});
        return false;
    }
    return Decode(bytes);
}

bool XmlDocument::Decode(std::string_view bytes) {
    const auto at = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    enum class Wide { None, Little, Big } wide = Wide::None;
    std::string charset;
    // A UTF-8 byte order mark is tested first. A UTF-16 mark selects a byte order, and the named
    // charset is then left empty.
    if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
        m_flags |= kFlagBomUtf8;
        charset = "UTF-8";
        bytes.remove_prefix(3);
        Log("bom", {LogText("encoding", u"UTF-8")});
    } else if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) {
        m_flags |= kFlagBomUtf16Le;
        wide = Wide::Little;
        bytes.remove_prefix(2);
        Log("bom", {LogText("encoding", u"UTF-16LE")});
    } else if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) {
        m_flags |= kFlagBomUtf16Be;
        wide = Wide::Big;
        bytes.remove_prefix(2);
        Log("bom", {LogText("encoding", u"UTF-16BE")});
    } else {
        // Without a byte order mark, the first 1024 bytes are read as UTF-8 only to look for a
        // declared or meta charset. The name found there must be ASCII to be recognized.
        const std::u16string head = base::Utf8ToUtf16(bytes.substr(0, 1024));
        charset = DeclaredEncoding(head);
        if (charset.empty()) {
            charset = MetaCharset(head);
        }
        // Markup that names no charset is assumed to be UTF-8. Other text with no named charset is
        // tested further down.
        if (charset.empty() && !bytes.empty() && bytes[0] == '<') {
            charset = "UTF-8";
        }
    }

    std::u16string text;
    if (wide != Wide::None) {
        // A trailing odd byte cannot form a UTF-16 unit, so it is dropped and logged as one lost
        // character.
        if (bytes.size() % 2 != 0) {
            bytes.remove_suffix(1);
            Log("conversion_loss",
                {LogText("encoding", wide == Wide::Little ? u"UTF-16LE" : u"UTF-16BE"),
                 LogNumber("count", 1)});
        }
        text.reserve(bytes.size() / 2);
        size_t nulls = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const char16_t c = wide == Wide::Little ? char16_t(at(i) | (at(i + 1) << 8))
                                                    : char16_t((at(i) << 8) | at(i + 1));
            // Units with the value 0 are dropped rather than kept as characters, and only their
            // count is logged.
            if (c == 0) {
                ++nulls;
            } else {
                text.push_back(c);
            }
        }
        if (nulls != 0) {
            Log("nulls_removed", {LogNumber("count", nulls)});
        }
        if (wide == Wide::Big) {
            Log("endian_swap", {LogNumber("length", text.size())});
        }
    } else {
        std::string cleaned;
        std::string_view body = bytes;
        // Zero bytes are dropped before the UTF-8 test and decoding, so they neither fail the test
        // nor end up in the text.
        const size_t nulls = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
        if (nulls != 0) {
            cleaned.reserve(bytes.size() - nulls);
            std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(cleaned),
                         [](char c) { return c != '\0'; });
            body = cleaned;
            Log("nulls_removed", {LogNumber("count", nulls)});
        }
        // With no charset found, the text is read as UTF-8 when it is valid UTF-8. Otherwise it
        // falls back to kAnsiCharset.
        if (charset.empty()) {
            charset = base::IsValidUtf8(body) ? "UTF-8" : kAnsiCharset;
            Log("utf8_detection", {LogText("encoding", charset)});
        }
        std::string used = charset;
        std::string note;
        const CharsetKind kind = KindOfCharset(charset);
        size_t lost = 0;
        // Example: a file declaring "UTF-16" but with no byte order mark is read as UTF-8 or as
        // kAnsiCharset, and the mismatch goes into the log.
        if (kind == CharsetKind::Utf16 || kind == CharsetKind::Utf32) {
            // The declaration was readable as 8-bit text, so the file is not in that encoding.
            used = base::IsValidUtf8(body) ? "UTF-8" : kAnsiCharset;
            note = "declared " + charset + " does not match the file";
        } else if (kind == CharsetKind::EightBit && !DecodeCharset(body, charset, text, lost)) {
            used = kAnsiCharset;
            note = "unknown encoding " + charset;
        }
        // `used` is the charset actually applied. When it equals the declared 8-bit charset,
        // DecodeCharset above has already filled `text`.
        if (KindOfCharset(used) == CharsetKind::Utf8) {
            text = DecodeUtf8(body, lost);
        } else if (used != charset) {
            // Runs only for a fallback charset, chosen when the declared one was unknown or did
            // not fit the file.
            DecodeCharset(body, used, text, lost);
        }
        if (note.empty()) {
            Log("converted_to", {LogText("encoding", used), LogNumber("length", text.size())});
        } else {
            Log("converted_to", {LogText("encoding", used), LogNumber("length", text.size()),
                                 LogText("msg", note)});
        }
        if (lost != 0) {
            Log("conversion_loss", {LogText("encoding", used), LogNumber("count", lost)});
        }
    }
    m_text = std::move(text);
    return Parse();
}

bool XmlDocument::SaveBytes(std::string& bytes) {
    bytes.clear();
    enum class Target { Utf8, Utf16Le, Utf16Be, Charset } target = Target::Utf8;
    std::string charset;
    bool mark = false;
    // The byte order mark found at the last load decides the format, so a file is written back the
    // way it was read. Without one, the declaration in the current text decides.
    if (m_flags & kFlagBomUtf8) {
        mark = true;
    } else if (m_flags & kFlagBomUtf16Le) {
        target = Target::Utf16Le;
        mark = true;
    } else if (m_flags & kFlagBomUtf16Be) {
        target = Target::Utf16Be;
        mark = true;
    } else {
        // No declaration, or one without an encoding, means UTF-8 without a byte order mark.
        charset = DeclaredEncoding(std::u16string_view(m_text).substr(0, 1024));
        switch (charset.empty() ? CharsetKind::Utf8 : KindOfCharset(charset)) {
            case CharsetKind::Utf8:
                break;
            case CharsetKind::Utf16: {
                // Written with its byte order mark, so that it reads back.
                std::string upper = charset;
                for (char& c : upper) {
                    c = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
                }
                // A name ending in "BE" (case ignored) selects big-endian, and every other UTF-16
                // name selects little-endian.
                const bool big = upper.size() >= 2 && upper.substr(upper.size() - 2) == "BE";
                target = big ? Target::Utf16Be : Target::Utf16Le;
                mark = true;
                break;
            }
            // The text cannot be written as UTF-32, so the save fails before any bytes are made.
            case CharsetKind::Utf32:
                Log("converted_from",
                    {LogText("encoding", charset), LogText("msg", "cannot be written")});
                return false;
            case CharsetKind::EightBit:
                target = Target::Charset;
                break;
        }
    }
    size_t lost = 0;
    std::string encoding;
    switch (target) {
        case Target::Utf8:
            encoding = "UTF-8";
            if (mark) {
                bytes = "\xEF\xBB\xBF";
            }
            bytes += EncodeUtf8(m_text, lost);
            break;
        case Target::Utf16Le:
        case Target::Utf16Be: {
            const bool big = target == Target::Utf16Be;
            encoding = big ? "UTF-16BE" : "UTF-16LE";
            bytes.reserve(2 + m_text.size() * 2);
            // Each UTF-16 unit goes out as two bytes in the chosen order. Surrogates pass through
            // unchanged, so nothing is counted as lost.
            const auto put = [&](char16_t c) {
                const char high = static_cast<char>(c >> 8);
                const char low = static_cast<char>(c & 0xFF);
                bytes.push_back(big ? high : low);
                bytes.push_back(big ? low : high);
            };
            if (mark) {
                // 0xFEFF comes out as FF FE in little-endian and FE FF in big-endian, the marks
                // Decode tests for.
                put(0xFEFF);
            }
            for (char16_t c : m_text) {
                put(c);
            }
            break;
        }
        case Target::Charset:
            encoding = charset;
            // An unknown charset fails the save. Characters the charset cannot hold are counted in
            // `lost` and logged, but the save still goes ahead.
            if (!EncodeCharset(m_text, charset, bytes, lost)) {
                Log("converted_from",
                    {LogText("encoding", charset), LogText("msg", "unknown encoding")});
                return false;
            }
            break;
    }
    Log("converted_from", {LogText("encoding", encoding), LogNumber("length", bytes.size())});
    if (lost != 0) {
        Log("conversion_loss", {LogText("encoding", encoding), LogNumber("count", lost)});
    }
    return true;
}

bool XmlDocument::SaveFile(const std::string& path) {
    m_resultLog.clear();
    std::string bytes;
    // Nothing is written when encoding fails, so the old file stays as it was.
    if (!SaveBytes(bytes)) {
        return false;
    }
    // ReplaceFile writes beside the target and renames over it, so on failure the old file is
    // still whole and only the error text is logged.
    if (const int error = ReplaceFile(path, bytes); error != 0) {
        Log("file_error", {LogText("msg", ErrorText(error))});
        return false;
    }
    Log("write", {LogNumber("length", bytes.size())});
    return true;
}

}  // namespace xml
