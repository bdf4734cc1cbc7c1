#include "ui/main/cell_values.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

bool IsBeyondPasteLimit(QStringView text) {
    qsizetype lines = 1;
    qsizetype values = 0;
    bool inValue = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n' || (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) ||
            c == u'\x2029') {
            if (++lines > kMostLinesPasted) {
                return true;
            }
            inValue = false;
        } else if (c == u' ' || c == u'\t' || c == u';' || c == u'\r' || c == u'\xA0') {
            inValue = false;
        } else if (!inValue) {
            inValue = true;
            if (++values > kMostValuesPasted) {
                return true;
            }
        }
    }
    return false;
}

namespace {

bool IsAsciiSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool Named(QStringView name, QLatin1String expected) {
    return name.compare(expected, Qt::CaseInsensitive) == 0;
}

// The character a reference (&amp;, &#8722;, &#x2212;) at the start of `text` stands for, and the
// reference's length; nothing when it is none, so that the & stays as written.
std::optional<std::pair<char32_t, qsizetype>> CharacterReference(QStringView text) {
    const qsizetype end = text.left(12).indexOf(u';'); // never a search through the whole rest
    if (end < 2) {
        return std::nullopt;
    }
    const QStringView name = text.mid(1, end - 1);
    if (name.front() == u'#') {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
        const uint code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
        if (!ok || code == 0 || code > 0x10FFFF) {
            return std::nullopt;
        }
        return std::pair{static_cast<char32_t>(code), end + 1};
    }
    static constexpr std::array<std::pair<const char*, char32_t>, 10> kNamed{
        {{"amp", U'&'},
         {"lt", U'<'},
         {"gt", U'>'},
         {"quot", U'"'},
         {"apos", U'\''},
         {"nbsp", U'\xA0'},
         {"minus", U'\x2212'},
         {"ndash", U'\x2013'},
         {"mdash", U'\x2014'},
         {"thinsp", U'\x2009'}}};
    for (const auto& [entity, character] : kNamed) {
        if (name == QLatin1String(entity)) {
            return std::pair{character, end + 1};
        }
    }
    return std::nullopt;
}

// The value of an attribute among a tag's attributes, with its references decoded; nothing when
// the tag has no such attribute.
std::optional<QString> AttributeValue(QStringView attributes, QLatin1String wanted) {
    qsizetype i = 0;
    const qsizetype size = attributes.size();
    while (i < size) {
        while (i < size && (IsAsciiSpace(attributes[i]) || attributes[i] == u'/')) {
            ++i;
        }
        const qsizetype nameStart = i;
        while (i < size && !IsAsciiSpace(attributes[i]) && attributes[i] != u'=' &&
               attributes[i] != u'/') {
            ++i;
        }
        const QStringView name = attributes.mid(nameStart, i - nameStart);
        while (i < size && IsAsciiSpace(attributes[i])) {
            ++i;
        }
        QStringView value;
        if (i < size && attributes[i] == u'=') {
            ++i;
            while (i < size && IsAsciiSpace(attributes[i])) {
                ++i;
            }
            if (i < size && (attributes[i] == u'"' || attributes[i] == u'\'')) {
                const QChar quote = attributes[i];
                const qsizetype close = attributes.indexOf(quote, i + 1);
                const qsizetype end = close < 0 ? size : close;
                value = attributes.mid(i + 1, end - i - 1);
                i = end + 1;
            } else {
                const qsizetype start = i;
                while (i < size && !IsAsciiSpace(attributes[i])) {
                    ++i;
                }
                value = attributes.mid(start, i - start);
            }
        }
        if (!name.isEmpty() && Named(name, wanted)) {
            QString decoded;
            for (qsizetype k = 0; k < value.size(); ++k) {
                if (value[k] == u'&') {
                    if (const auto reference = CharacterReference(value.mid(k))) {
                        decoded += QString::fromUcs4(&reference->first, 1);
                        k += reference->second - 1;
                        continue;
                    }
                }
                decoded += value[k];
            }
            return decoded;
        }
        if (name.isEmpty() && i < size) {
            ++i; // a stray character: go on with the next attribute
        }
    }
    return std::nullopt;
}

// LibreOffice writes a cell's value in the cell's own language, 0,452 in German, but never with
// grouping: its one separator is the decimal one. Empty when the text is no such value.
QString ValueWithPoint(QStringView sdval) {
    const QStringView text = sdval.trimmed();
    qsizetype i = 0;
    QString value;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-') {
            value += u'-';
        }
        ++i;
    }
    const qsizetype integerStart = i;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    const QStringView integer = text.mid(integerStart, i - integerStart);
    QStringView decimals;
    if (i < text.size() && (text[i] == u'.' || text[i] == u',')) {
        const qsizetype decimalsStart = ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
        decimals = text.mid(decimalsStart, i - decimalsStart);
    }
    if (integer.isEmpty() && decimals.isEmpty()) {
        return {};
    }
    QStringView exponent;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        const qsizetype exponentStart = i++;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
            ++i;
        }
        const qsizetype digitsStart = i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
        if (i == digitsStart) {
            return {};
        }
        exponent = text.mid(exponentStart, i - exponentStart);
    }
    if (i != text.size()) {
        return {};
    }
    value += integer.isEmpty() ? QStringView(u"0") : integer;
    if (!decimals.isEmpty()) {
        value += u'.';
        value += decimals;
    }
    value += exponent;
    return value;
}

// Rows of cells and lines of text as an HTML copy holds them, written as a data box takes them:
// a table row a line of tab-separated cells (the empty ones a shorter row leaves at its end left
// out), other text a line per block, blank ones left out.
class HtmlLines {
public:
    [[nodiscard]] bool beyondLimit() const { return beyondLimit_; }
    [[nodiscard]] bool anyValue() const { return anyValue_; }
    [[nodiscard]] QString TakeText() { return std::move(text_); }

    void AddText(QStringView run) {
        QString& target = inCell_ ? cell_ : loose_;
        if (!inCell_ && tableDepth_ > 0) {
            return; // blanks between a table's tags
        }
        for (qsizetype i = 0; i < run.size(); ++i) {
            const QChar c = run[i];
            if (c == u'&') {
                if (const auto reference = CharacterReference(run.mid(i))) {
                    Append(target, reference->first);
                    i += reference->second - 1;
                    continue;
                }
            }
            Append(target, c.unicode());
        }
    }

    // A line break or a block's edge inside a cell is a blank there; elsewhere it ends a line.
    void Break() {
        if (inCell_) {
            Append(cell_, U' ');
        } else if (tableDepth_ == 0) {
            EndLoose();
        }
    }

    void StartTable() {
        EndLoose();
        ++tableDepth_;
    }

    void EndTable() {
        EndRow();
        tableDepth_ = std::max(0, tableDepth_ - 1);
    }

    void StartRow() {
        EndRow();
        inRow_ = true;
    }

    void EndRow() {
        EndCell();
        if (inRow_) {
            inRow_ = false;
            AddLine(row_);
            row_.clear();
            rowHasCell_ = false;
            emptyCells_ = 0;
        }
    }

    void StartCell(std::optional<QString> value) {
        EndCell();
        if (!inRow_) {
            StartRow(); // a cell before its row's tag
        }
        inCell_ = true;
        cellValue_ = std::move(value);
    }

    void EndCell() {
        if (!inCell_) {
            return;
        }
        inCell_ = false;
        if (++cells_ > kMostValuesPasted) {
            beyondLimit_ = true;
        }
        QString text = cellValue_ && !cellValue_->isEmpty() ? *cellValue_ : cell_.trimmed();
        anyValue_ = anyValue_ || (cellValue_ && !cellValue_->isEmpty());
        cell_.clear();
        lastBlank_ = false;
        if (text.isEmpty()) {
            ++emptyCells_;
            return;
        }
        row_ += QString(emptyCells_ + (rowHasCell_ ? 1 : 0), u'\t');
        row_ += text;
        rowHasCell_ = true;
        emptyCells_ = 0;
    }

    void Finish() {
        EndRow();
        EndLoose();
    }

private:
    // Appends a character, runs of blanks (but not no-break spaces) as one, as HTML shows them.
    void Append(QString& target, char32_t c) {
        const bool blank = c < 0x80 && IsAsciiSpace(QChar(static_cast<char16_t>(c)));
        if (blank) {
            if (!lastBlank_) {
                target += u' ';
            }
        } else {
            target += QString::fromUcs4(&c, 1);
        }
        lastBlank_ = blank;
    }

    void EndLoose() {
        const QString line = loose_.trimmed();
        loose_.clear();
        lastBlank_ = false;
        if (!line.isEmpty()) {
            AddLine(line);
        }
    }

    void AddLine(const QString& line) {
        if (++lines_ > kMostLinesPasted) {
            beyondLimit_ = true;
        }
        if (lines_ > 1) {
            text_ += u'\n';
        }
        text_ += line;
    }

    QString text_;
    QString loose_; // text outside tables, up to the end of its block
    QString row_;
    QString cell_;
    std::optional<QString> cellValue_;
    int tableDepth_ = 0;
    bool inRow_ = false;
    bool inCell_ = false;
    bool rowHasCell_ = false;
    bool lastBlank_ = false;
    bool anyValue_ = false;
    bool beyondLimit_ = false;
    qsizetype emptyCells_ = 0; // empty cells since the row's last cell with text
    qsizetype lines_ = 0;
    qsizetype cells_ = 0;
};

bool IsBlockTag(QStringView name) {
    static constexpr std::array<const char*, 13> kBlocks{
        "p", "div", "li", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "blockquote", "ul", "ol"};
    return std::any_of(kBlocks.begin(), kBlocks.end(),
                       [name](const char* block) { return Named(name, QLatin1String(block)); });
}

} // namespace

namespace {

// The text of an HTML copy as HtmlLines writes it, each cell that carries its value as that value
// when `values` says so.
CellsRead ReadHtml(QStringView html, bool values) {
    HtmlLines lines;
    const qsizetype size = html.size();
    qsizetype i = 0;
    while (i < size && !lines.beyondLimit()) {
        if (html[i] != u'<') {
            const qsizetype next = html.indexOf(u'<', i);
            const qsizetype end = next < 0 ? size : next;
            lines.AddText(html.mid(i, end - i));
            i = end;
            continue;
        }
        if (html.mid(i).startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(u"-->", i + 4);
            i = end < 0 ? size : end + 3;
            continue;
        }
        const qsizetype nameStart = i + 1 + (i + 1 < size && html[i + 1] == u'/' ? 1 : 0);
        if (nameStart >= size ||
            !(IsAsciiLetter(html[nameStart]) || html[nameStart] == u'!' || html[i + 1] == u'?')) {
            lines.AddText(html.mid(i, 1)); // a "<" that opens no tag, as in "< .001"
            ++i;
            continue;
        }
        // The tag's end: the first ">" outside quoted attribute values.
        qsizetype end = nameStart;
        QChar quote;
        while (end < size && (html[end] != u'>' || !quote.isNull())) {
            if (quote.isNull() && (html[end] == u'"' || html[end] == u'\'')) {
                quote = html[end];
            } else if (html[end] == quote) {
                quote = QChar();
            }
            ++end;
        }
        if (end >= size) {
            break; // a tag never closed: nothing after it is the page's
        }
        const bool closing = html[i + 1] == u'/';
        qsizetype nameEnd = nameStart;
        while (nameEnd < end && (IsAsciiLetter(html[nameEnd]) || IsDigit(html[nameEnd]))) {
            ++nameEnd;
        }
        const QStringView name = html.mid(nameStart, nameEnd - nameStart);
        const QStringView attributes = html.mid(nameEnd, end - nameEnd);
        i = end + 1;
        if (!closing &&
            (Named(name, QLatin1String("script")) || Named(name, QLatin1String("style")) ||
             Named(name, QLatin1String("title")))) {
            // Their content is no text of the page: skip to their end tag.
            const qsizetype close = html.indexOf(QString(QStringLiteral("</") + name.toString()), i,
                                                 Qt::CaseInsensitive);
            i = close < 0 ? size : close;
        } else if (Named(name, QLatin1String("td")) || Named(name, QLatin1String("th"))) {
            if (closing) {
                lines.EndCell();
            } else {
                std::optional<QString> value;
                if (values) {
                    if (const std::optional<QString> sdval =
                            AttributeValue(attributes, QLatin1String("sdval"))) {
                        value = ValueWithPoint(*sdval);
                    }
                }
                lines.StartCell(std::move(value));
            }
        } else if (Named(name, QLatin1String("tr"))) {
            closing ? lines.EndRow() : lines.StartRow();
        } else if (Named(name, QLatin1String("table"))) {
            closing ? lines.EndTable() : lines.StartTable();
        } else if (Named(name, QLatin1String("br")) || IsBlockTag(name)) {
            lines.Break();
        }
    }
    lines.Finish();
    CellsRead read;
    read.beyondLimit = lines.beyondLimit();
    read.anyValue = lines.anyValue();
    if (!read.beyondLimit) {
        read.text = lines.TakeText();
    }
    return read;
}

} // namespace

QString TextOfHtml(QStringView html) {
    return ReadHtml(html, false).text;
}

CellsRead TextOfCellValues(QStringView html) {
    return ReadHtml(html, true);
}

namespace {

// A cell of Gnumeric's clipboard, where the sheet has it.
struct GnumericCell {
    qint64 row = 0;
    qint64 column = 0;
    QString text;          // its value, once known
    bool known = false;    // false while it is a formula to resolve
    qint64 expression = 0; // the ExprID of a formula written once for several cells
    QString formula;       // a formula's text, where written
};

// A decimal (sign, digits, a point, an exponent) rounded to 17 significant digits, as
// "-d.dddde-x"; empty when the text is no such decimal.
std::string RoundedTo17Digits(QByteArrayView text) {
    qsizetype i = 0;
    const qsizetype size = text.size();
    const bool negative = i < size && text[i] == '-';
    if (i < size && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    std::string digits;
    qsizetype integerDigits = 0;
    bool point = false;
    for (; i < size; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits += text[i];
            integerDigits += point ? 0 : 1;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    qsizetype exponent = 0;
    if (i < size && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negativeExponent = i < size && text[i] == '-';
        if (i < size && (text[i] == '-' || text[i] == '+')) {
            ++i;
        }
        const qsizetype start = i;
        for (; i < size && text[i] >= '0' && text[i] <= '9' && i - start < 6; ++i) {
            exponent = exponent * 10 + (text[i] - '0');
        }
        if (i == start) {
            return {};
        }
        exponent = negativeExponent ? -exponent : exponent;
    }
    if (i != size || digits.empty()) {
        return {};
    }
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return negative ? "-0" : "0";
    }
    // The power of ten of the first significant digit.
    qsizetype power = integerDigits - static_cast<qsizetype>(first) - 1 + exponent;
    std::string significant = digits.substr(first);
    if (significant.size() > 17) {
        const bool up = significant[17] >= '5';
        significant.resize(17);
        for (std::size_t k = 17; up && k-- > 0;) {
            if (significant[k] != '9') {
                ++significant[k];
                break;
            }
            significant[k] = '0';
            if (k == 0) {
                significant.insert(significant.begin(), '1');
                significant.pop_back();
                ++power;
            }
        }
    }
    std::string rounded = negative ? "-" : "";
    rounded += significant[0];
    if (significant.size() > 1) {
        rounded += '.';
        rounded.append(significant, 1);
    }
    return rounded + 'e' + std::to_string(power);
}

// A number as Gnumeric writes it, its long double with 21 digits (0.452369999999999999995 for
// 0.45237): rounded to the 17 digits that tell a double from its neighbours, so that a value typed
// with fewer digits is that value again (through a double alone a few of them, rounded twice, come
// out one last digit off), and read as a double; then the shortest text that reads back as the
// same double, fixed-point where that is not absurdly long (else 1.2345678901234568e+20). In
// decimal digits throughout, so that a long double as wide as a double (on Windows) changes
// nothing.
QString NumberText(QByteArrayView written) {
    written = written.trimmed();
    const std::string rounded = RoundedTo17Digits(written);
    double value = 0;
    if (rounded.empty() ||
        std::from_chars(rounded.data(), rounded.data() + rounded.size(), value).ec != std::errc() ||
        !std::isfinite(value)) {
        return QString::fromUtf8(written);
    }
    std::array<char, 64> buffer{};
    const double magnitude = std::abs(value);
    const std::to_chars_result result =
        value == 0.0 || (magnitude >= 1e-6 && magnitude < 1e16)
            ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                            std::chars_format::fixed)
            : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                            std::chars_format::scientific);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// XML text with its references (&amp;, &#8722;) decoded, from UTF-8.
QString XmlText(QByteArrayView text) {
    if (!text.contains('&')) {
        return QString::fromUtf8(text);
    }
    QString decoded;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            continue;
        }
        const QString reference =
            QString::fromLatin1(text.sliced(i, std::min<qsizetype>(12, text.size() - i)));
        if (const auto character = CharacterReference(reference)) {
            decoded += QString::fromUtf8(text.sliced(start, i - start));
            decoded += QString::fromUcs4(&character->first, 1);
            i += character->second - 1;
            start = i + 1;
        }
    }
    return decoded + QString::fromUtf8(text.sliced(start));
}

// The elements of Gnumeric's clipboard XML, start tag by start tag, with what the window reads of
// them: names without their prefix, attributes, an element's text. Written for the one format, in
// one pass: anything malformed ends the reading, and the copy's shown text is taken instead.
class XmlElements {
public:
    explicit XmlElements(QByteArrayView xml) : xml_(xml) {}

    [[nodiscard]] bool failed() const { return failed_; }
    [[nodiscard]] QByteArrayView name() const { return name_; }

    // Moves to the next start tag; false at the end, or when the XML is malformed (failed()).
    bool Next() {
        while (true) {
            const qsizetype open = xml_.indexOf('<', at_);
            if (open < 0 || open + 1 >= xml_.size()) {
                return false;
            }
            const char kind = xml_[open + 1];
            if (kind == '?' || kind == '!') {
                const QByteArrayView end =
                    xml_.sliced(open).startsWith("<!--")        ? QByteArrayView("-->")
                    : xml_.sliced(open).startsWith("<![CDATA[") ? QByteArrayView("]]>")
                    : kind == '?'                               ? QByteArrayView("?>")
                                                                : QByteArrayView(">");
                const qsizetype close = xml_.indexOf(end, open + 2);
                if (close < 0) {
                    return Fail();
                }
                at_ = close + end.size();
                continue;
            }
            const qsizetype close = TagEnd(open);
            if (close < 0) {
                return Fail();
            }
            at_ = close + 1;
            if (kind == '/') {
                continue; // an end tag
            }
            qsizetype nameEnd = open + 1;
            while (nameEnd < close && !IsXmlSpace(xml_[nameEnd]) && xml_[nameEnd] != '/') {
                ++nameEnd;
            }
            QByteArrayView name = xml_.sliced(open + 1, nameEnd - open - 1);
            if (const qsizetype colon = name.indexOf(':'); colon >= 0) {
                name = name.sliced(colon + 1);
            }
            name_ = name;
            selfClosing_ = xml_[close - 1] == '/';
            attributes_ = xml_.sliced(nameEnd, close - nameEnd - (selfClosing_ ? 1 : 0));
            return true;
        }
    }

    // The attribute's raw value (references not decoded), or nothing when the tag has none.
    [[nodiscard]] std::optional<QByteArrayView> Attribute(QByteArrayView wanted) const {
        qsizetype i = 0;
        while (i < attributes_.size()) {
            while (i < attributes_.size() && IsXmlSpace(attributes_[i])) {
                ++i;
            }
            const qsizetype nameStart = i;
            while (i < attributes_.size() && attributes_[i] != '=' && !IsXmlSpace(attributes_[i])) {
                ++i;
            }
            const QByteArrayView name = attributes_.sliced(nameStart, i - nameStart);
            while (i < attributes_.size() &&
                   (IsXmlSpace(attributes_[i]) || attributes_[i] == '=')) {
                ++i;
            }
            if (i >= attributes_.size() || (attributes_[i] != '"' && attributes_[i] != '\'')) {
                return std::nullopt;
            }
            const qsizetype close = attributes_.indexOf(attributes_[i], i + 1);
            if (close < 0) {
                return std::nullopt;
            }
            if (name == wanted) {
                return attributes_.sliced(i + 1, close - i - 1);
            }
            i = close + 1;
        }
        return std::nullopt;
    }

    // The element's text, up to its end tag (empty for <x/>); nothing, and the reading failed, when
    // it holds other markup.
    std::optional<QByteArrayView> Text() {
        if (selfClosing_) {
            return QByteArrayView();
        }
        const qsizetype open = xml_.indexOf('<', at_);
        if (open < 0 || open + 1 >= xml_.size() || xml_[open + 1] != '/') {
            Fail();
            return std::nullopt;
        }
        const QByteArrayView text = xml_.sliced(at_, open - at_);
        const qsizetype close = TagEnd(open);
        if (close < 0) {
            Fail();
            return std::nullopt;
        }
        at_ = close + 1;
        return text;
    }

private:
    // The ">" that ends the tag opening at `open`, outside quoted values; -1 when none does.
    [[nodiscard]] qsizetype TagEnd(qsizetype open) const {
        char quote = 0;
        for (qsizetype i = open + 1; i < xml_.size(); ++i) {
            const char c = xml_[i];
            if (quote != 0) {
                quote = c == quote ? char(0) : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return i;
            } else if (c == '<') {
                return -1;
            }
        }
        return -1;
    }

    bool Fail() {
        failed_ = true;
        return false;
    }

    QByteArrayView xml_;
    qsizetype at_ = 0;
    QByteArrayView name_;
    QByteArrayView attributes_;
    bool selfClosing_ = false;
    bool failed_ = false;
};

// An integer attribute, `absent` where there is none; nothing when it is no integer.
std::optional<qint64> IntegerAttribute(const XmlElements& element, QByteArrayView name,
                                       qint64 absent) {
    const std::optional<QByteArrayView> text = element.Attribute(name);
    if (!text) {
        return absent;
    }
    qint64 value = 0;
    const char* const end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    return error == std::errc() && stop == end && !text->isEmpty() ? std::optional<qint64>(value)
                                                                   : std::nullopt;
}

// Where a formula that is one plain reference ("=B3", "=$B$3") points, for the copy of it at
// (row, column) of the formula written at (anchorRow, anchorColumn); nothing for any other
// formula.
std::optional<std::pair<qint64, qint64>> ReferredCell(QStringView formula, qint64 anchorRow,
                                                      qint64 anchorColumn, qint64 row,
                                                      qint64 column) {
    qsizetype i = 0;
    const QStringView text = formula.trimmed();
    if (text.size() < 3 || text[i++] != u'=') {
        return std::nullopt;
    }
    const bool fixedColumn = i < text.size() && text[i] == u'$';
    i += fixedColumn ? 1 : 0;
    qint64 referredColumn = 0;
    const qsizetype lettersStart = i;
    while (i < text.size() && IsAsciiLetter(text[i]) && i - lettersStart < 4) {
        referredColumn = referredColumn * 26 + (text[i].toUpper().unicode() - u'A' + 1);
        ++i;
    }
    const bool fixedRow = i < text.size() && text[i] == u'$';
    i += fixedRow ? 1 : 0;
    qint64 referredRow = 0;
    const qsizetype digitsStart = i;
    while (i < text.size() && IsDigit(text[i]) && i - digitsStart < 8) {
        referredRow = referredRow * 10 + (text[i].unicode() - u'0');
        ++i;
    }
    if (i == lettersStart || i == digitsStart || i != text.size() || referredRow == 0) {
        return std::nullopt;
    }
    --referredRow; // from A1 to counting from 0
    --referredColumn;
    return std::pair{fixedRow ? referredRow : row + referredRow - anchorRow,
                     fixedColumn ? referredColumn : column + referredColumn - anchorColumn};
}

} // namespace

CellsRead TextOfGnumericCells(const QByteArray& xml) {
    XmlElements element(xml);
    bool isRange = false;
    qint64 baseRow = 0;
    qint64 baseColumn = 0;
    std::vector<GnumericCell> cells;
    while (element.Next()) {
        if (element.name() == "ClipboardRange") {
            const std::optional<qint64> row = IntegerAttribute(element, "BaseRow", 0);
            const std::optional<qint64> column = IntegerAttribute(element, "BaseCol", 0);
            if (!row || !column) {
                return {};
            }
            isRange = true;
            baseRow = *row;
            baseColumn = *column;
            continue;
        }
        if (element.name() != "Cell" || !isRange) {
            continue;
        }
        if (static_cast<qsizetype>(cells.size()) >= kMostValuesPasted) {
            return {.text = {}, .anyValue = false, .beyondLimit = true};
        }
        const std::optional<qint64> row = IntegerAttribute(element, "Row", -1);
        const std::optional<qint64> column = IntegerAttribute(element, "Col", -1);
        const std::optional<qint64> valueType = IntegerAttribute(element, "ValueType", 0);
        const std::optional<qint64> expression = IntegerAttribute(element, "ExprID", 0);
        const std::optional<QByteArrayView> value = element.Attribute("Value");
        const bool typed = element.Attribute("ValueType").has_value();
        const std::optional<QByteArrayView> content = element.Text();
        if (!row || !column || !valueType || !expression || !content || *row < baseRow ||
            *column < baseColumn) {
            return {};
        }
        GnumericCell cell;
        cell.row = *row;
        cell.column = *column;
        cell.expression = *expression;
        const bool numeric = *valueType == 30 || *valueType == 40;
        // A formula: with its value, or written at another cell (its ExprID), or without either.
        if (value || *expression != 0 || (content->startsWith('=') && !typed)) {
            cell.formula = XmlText(*content); // empty where written at another cell
            if (value) {
                cell.text = numeric ? NumberText(*value) : XmlText(*value);
                cell.known = true;
            }
        } else {
            cell.text = numeric ? NumberText(*content) : XmlText(*content);
            cell.known = true;
        }
        cells.push_back(std::move(cell));
    }
    if (element.failed() || !isRange || cells.empty()) {
        return {};
    }

    std::sort(cells.begin(), cells.end(), [](const GnumericCell& a, const GnumericCell& b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
    // Each formula that Gnumeric writes once for several cells, where it is written.
    std::unordered_map<qint64, std::size_t> written;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].expression != 0 && !cells[i].formula.isEmpty()) {
            written[cells[i].expression] = i;
        }
    }
    const auto find = [&cells](qint64 row, qint64 column) -> const GnumericCell* {
        const auto at = std::lower_bound(cells.begin(), cells.end(), std::pair(row, column),
                                         [](const GnumericCell& cell, std::pair<qint64, qint64> p) {
                                             return std::pair(cell.row, cell.column) < p;
                                         });
        return at != cells.end() && at->row == row && at->column == column ? &*at : nullptr;
    };
    // A formula that refers to a cell whose value is there takes that value; a chain of such
    // references is followed a few steps, and anything else leaves the copy's values unknown.
    for (GnumericCell& cell : cells) {
        qint64 row = cell.row;
        qint64 column = cell.column;
        const GnumericCell* at = &cell;
        for (int step = 0; step < 16 && !at->known; ++step) {
            const GnumericCell* anchor = at;
            if (at->formula.isEmpty()) {
                const auto found = written.find(at->expression);
                if (found == written.end()) {
                    return {};
                }
                anchor = &cells[found->second];
            }
            const auto referred =
                ReferredCell(anchor->formula, anchor->row, anchor->column, row, column);
            if (!referred) {
                return {};
            }
            std::tie(row, column) = *referred;
            at = find(row, column);
            if (at == nullptr) {
                return {};
            }
        }
        if (!at->known) {
            return {};
        }
        cell.text = at->text;
        cell.known = true;
    }

    CellsRead read;
    read.anyValue = true;
    if (cells.back().row - baseRow + 1 > kMostLinesPasted) {
        read.beyondLimit = true;
        return read;
    }
    qsizetype cellsWritten = 0;
    qint64 row = baseRow;
    qint64 next = baseColumn; // the column after the row's last cell written
    bool rowStarted = false;
    for (const GnumericCell& cell : cells) {
        while (row < cell.row) {
            read.text += u'\n';
            ++row;
            next = baseColumn;
            rowStarted = false;
        }
        if (cell.text.isEmpty()) {
            continue; // an empty cell, as the ones not written
        }
        cellsWritten += cell.column - next + 1; // the empty ones before it too
        if (cellsWritten > kMostValuesPasted) {
            return {.text = {}, .anyValue = false, .beyondLimit = true};
        }
        read.text += QString(cell.column - next + (rowStarted ? 1 : 0), u'\t');
        read.text += cell.text;
        next = cell.column + 1;
        rowStarted = true;
    }
    return read;
}
