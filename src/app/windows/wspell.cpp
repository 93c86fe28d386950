/*
 * Checks a text word by word and stops at each doubled or wrong word. start() takes the text and
 * scans from the beginning; at a stop the caller may replace, delete or ignore the word, and
 * resume() goes on from the position kept in next_. Offsets and lengths count Unicode characters,
 * not bytes or UTF-16 units, so text is converted wherever it is cut. With a control attached,
 * changes go to the control too.
 */
#include "app/windows/wspell.h"

#include "platform/text/strings.h"

#include <QChar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace tarnok {

namespace {

// decode_utf8 moves the index on itself. "zeeën" has 6 bytes but gives 5 characters.
std::u32string characters(const std::string& utf8)
{
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();)
        out += text::decode_utf8(utf8, i);
    return out;
}

std::string utf8(std::u32string_view chars)
{
    std::string out;
    for (char32_t c : chars)
        text::append_utf8(out, c);
    return out;
}

bool word_char(char32_t c)
{
    return QChar::isLetterOrNumber(c);
}

// Apostrophes and hyphens belong to a word between its letters ("auto's", "zee-eend").
bool inner_char(char32_t c)
{
    return c == U'\'' || c == U'-';
}

// At most one of the three case flags is set, but digits can go with any of them: "A4" has digits
// and is capitalized.
struct word_case
{
    bool digits = false, all_caps = false, capitalized = false, mixed = false;
};

word_case case_of(std::u32string_view w)
{
    word_case k;
    int letters = 0, upper = 0;
    bool upper_after_first = false;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (QChar::isDigit(w[i])) k.digits = true;
        if (!QChar::isLetter(w[i])) continue;
        ++letters;
        if (QChar::isUpper(w[i])) {
            ++upper;
            if (i > 0) upper_after_first = true;
        }
    }
    // A single capital such as "A" does not count as all capitals but as capitalized; "PDFs" is
    // mixed.
    k.all_caps = letters >= 2 && upper == letters;
    k.capitalized = !w.empty() && QChar::isUpper(w[0]) && upper == 1;
    k.mixed = upper_after_first && !k.all_caps;
    return k;
}

QString control_text(QWidget* control)
{
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
    if (auto* edit = qobject_cast<QTextEdit*>(control)) return edit->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) return plain->toPlainText();
    return {};
}

QTextDocument* control_document(QWidget* control)
{
    if (auto* edit = qobject_cast<QTextEdit*>(control)) return edit->document();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) return plain->document();
    return nullptr;
}

} // namespace

wspell::wspell() = default;
wspell::~wspell() = default;

// Makes the checker on first use, so later changes of the dictionary paths have no effect. The two
// ignore options are copied on each call and do follow changes.
spell::checker& wspell::checker()
{
    if (!checker_) {
        spell::dictionary_files main;
        if (maindictionaryfiles.empty()) {
            // Without a Dutch dictionary the file names stay empty.
            main = spell::dutch_dictionary().value_or(main);
        } else {
            main.dic = maindictionaryfiles;
            main.aff = std::filesystem::path(maindictionaryfiles).replace_extension(".aff");
        }
        checker_ =
            std::make_unique<spell::checker>(main, userdictionaryfiles, createuserdictionary);
    }
    checker_->options.ignore_all_caps = ignoreallcapswords;
    checker_->options.ignore_with_digits = ignorewordswithdigits;
    return *checker_;
}

bool wspell::start()
{
    // An attached control overrides whatever the caller put in text.
    if (textcontrolhwnd) text = control_text(textcontrolhwnd).toStdString();
    previous_word_.clear();
    currentword.clear();
    wordoffset = -1;
    return check_from(0);
}

// The previous word is kept, so a doubled word is also found when its first half was the last
// stop.
bool wspell::resume()
{
    return check_from(next_);
}

// Unless case matters, a word also passes when its lower-case form is known.
bool wspell::right(const std::string& word) const
{
    return checker_->check(word) || (!casesensitive && checker_->check(text::lower(word)));
}

bool wspell::check_from(long position)
{
    // Makes sure the checker exists and has the current options, since right() uses the pointer
    // directly.
    checker();
    const std::u32string chars = characters(text);
    auto at = static_cast<std::size_t>(position < 0 ? 0 : position);
    // The end of the word before, for the doubled-word test.
    std::size_t previous_end = at;
    while (at < chars.size()) {
        if (!word_char(chars[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        // An apostrophe or hyphen counts only when a word character follows, so "auto's" is one
        // word while "huis-" ends before the hyphen.
        while (end < chars.size() &&
               (word_char(chars[end]) ||
                (inner_char(chars[end]) && end + 1 < chars.size() && word_char(chars[end + 1]))))
            ++end;
        const std::u32string_view w(chars.data() + at, end - at);
        const std::string word = utf8(w);
        // Only blanks and tabs may stand between the two: "de de" is doubled, but "de, de" and a
        // repeat across a line break are not.
        const bool blanks_between =
            chars.substr(previous_end, at - previous_end).find_first_not_of(U" \t") ==
            std::u32string::npos;
        const bool doubled = catchdoubledwords && !previous_word_.empty() && blanks_between &&
                             text::same_nocase(previous_word_, word, text::trimming::none);
        previous_word_ = word;
        previous_end = end;

        const word_case k = case_of(w);
        const bool ignored =
            (k.digits && ignorewordswithdigits) || (k.all_caps && ignoreallcapswords) ||
            (k.capitalized && ignorecapitalizedwords) || (k.mixed && ignoremixedcasewords);
        // Words with digits are never looked up; the option alone decides. Mixed case is wrong at
        // once when it is to be caught, and otherwise the dictionary decides. A doubled word is
        // reported even if it is ignored here.
        const bool wrong =
            !ignored &&
            (k.digits ? catchwordswithdigits : (k.mixed && catchmixedcasewords) || !right(word));
        if (doubled || wrong) {
            // All results are set before the handler runs, and the scan returns right after it, so
            // a handler that calls replaceword works on this word and its new next_ is kept.
            currentword = word;
            wordoffset = static_cast<long>(at);
            next_ = static_cast<long>(end);
            suggestions_.clear();
            if (doubled) {
                if (on_doubled) on_doubled(word, wordoffset);
            } else if (on_misspelled) {
                on_misspelled(word, wordoffset);
            }
            return true;
        }
        at = end;
    }
    // At the end, a further resume() finds nothing and returns false again.
    next_ = static_cast<long>(chars.size());
    return false;
}

void wspell::suggest()
{
    suggestions_ =
        currentword.empty() ? std::vector<std::string>{} : checker().suggest(currentword);
}

std::string wspell::suggestion(int index) const
{
    if (index < 0 || index >= suggestioncount()) return {};
    return suggestions_[static_cast<std::size_t>(index)];
}

// Puts the scan position just behind the replacement, so new text is not checked itself: "huis"
// for "hus" at 10 gives 14.
void wspell::change(long start, long length, const std::string& replacement)
{
    const std::u32string chars = characters(text);
    const auto from = static_cast<std::size_t>(start);
    const auto count = static_cast<std::size_t>(length);
    text = utf8(chars.substr(0, from)) + replacement + utf8(chars.substr(from + count));
    next_ = start + static_cast<long>(characters(replacement).size());
    if (!textcontrolhwnd) return;
    if (auto* line = qobject_cast<QLineEdit*>(textcontrolhwnd)) {
        line->setText(QString::fromStdString(text));
    } else if (QTextDocument* doc = control_document(textcontrolhwnd)) {
        // Only the word's range changes, so the control keeps its formatting.
        QTextCursor cursor(doc);
        // Cursor positions count UTF-16 units. After an emoji and a blank a word starts at
        // character 2 but at cursor position 3. The old characters are used because the document
        // still holds the old text.
        const auto utf16 = [&](std::size_t n) {
            return static_cast<int>(QString::fromStdU32String(chars.substr(0, n)).size());
        };
        cursor.setPosition(utf16(from));
        cursor.setPosition(utf16(from + count), QTextCursor::KeepAnchor);
        cursor.insertText(QString::fromStdString(replacement));
    }
}

void wspell::replaceword()
{
    if (wordoffset < 0) return;
    change(wordoffset, static_cast<long>(characters(currentword).size()), replacementword);
    // The next word must be compared with what now stands in the text, not with the word it
    // replaced.
    previous_word_ = replacementword;
}

// Takes the blanks before the word along: deleting the second "de" of "de de kat" removes 3
// characters from position 2 and leaves "de kat".
void wspell::deleteword()
{
    if (wordoffset < 0) return;
    const std::u32string chars = characters(text);
    long start = wordoffset;
    while (start > 0 && (chars[static_cast<std::size_t>(start) - 1] == U' ' ||
                         chars[static_cast<std::size_t>(start) - 1] == U'\t'))
        --start;
    change(start, wordoffset - start + static_cast<long>(characters(currentword).size()), "");
}

void wspell::ignoreallword()
{
    if (!currentword.empty()) checker().ignore_all(currentword);
}

// False without a current word, or when the checker does not add it.
bool wspell::addtouserdictionary()
{
    return !currentword.empty() && checker().add_to_user_dictionary(currentword);
}

} // namespace tarnok
