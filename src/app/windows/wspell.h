#pragma once
// `wspell`: the spelling check of the spelling window over the spelling layer. The
// window sets the dictionaries, options and text (or the text control), starts the
// check, and answers each misspelled or doubled word with one of the word actions
// before it resumes.

#include "platform/spell/checker.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace tarnok {

class wspell
{
public:
    wspell();
    ~wspell();

    // The main dictionary's .dic file (its .aff beside it); empty: Debian's Dutch one.
    std::string maindictionaryfiles;
    std::string userdictionaryfiles; // one word a line; empty: none
    bool createuserdictionary = true;

    bool casesensitive = false;       // off: a word is right in any case form
    bool catchdoubledwords = true;    // "de de"
    bool catchmixedcasewords = false; // "hUis" counts as misspelled
    bool catchwordswithdigits = false;
    bool ignoreallcapswords = false;
    bool ignorecapitalizedwords = false;
    bool ignoremixedcasewords = false;
    bool ignorewordswithdigits = false;

    // The text control checked (QLineEdit, QTextEdit, QPlainTextEdit): start reads its
    // text and the word actions change it. Without one, `text` is checked.
    QWidget* textcontrolhwnd = nullptr;
    std::string text;

    // The events: the word and its offset (characters from 0) in the text.
    std::function<void(const std::string& word, long offset)> on_misspelled;
    std::function<void(const std::string& word, long offset)> on_doubled;

    // Check from the start, or go on after the current word. True when it stopped at a
    // word (its event has been called); false when the text is done.
    bool start();
    bool resume();

    // Suggestions for the current word.
    void suggest();
    int suggestioncount() const { return static_cast<int>(suggestions_.size()); }
    std::string suggestion(int index) const; // from 0; empty outside

    std::string currentword;
    long wordoffset = -1;
    std::string replacementword;

    // The word actions on the current word.
    void replaceword(); // by `replacementword`
    void deleteword();  // with the blanks before it
    void ignoreword() {}
    void ignoreallword();
    bool addtouserdictionary();

private:
    bool check_from(long position);
    bool right(const std::string& word) const;
    void change(long start, long length, const std::string& replacement);
    spell::checker& checker();

    std::unique_ptr<spell::checker> checker_;
    std::vector<std::string> suggestions_;
    std::string previous_word_;
    long next_ = 0;
};

} // namespace tarnok
