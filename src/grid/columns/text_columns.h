#pragma once
// The columns of the running-text parts: paragraph and provision numbers, whose stores
// renumber a heading with what belongs to it, and the text columns of paragraphs,
// provisions and forms, whose rich text the sheet edits as lines (never as a cell), and
// the tender form's note marks.

#include "grid/kolom.h"

namespace tarnok {

class kolomparnr : public kolom
{
public:
    kolomparnr();
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    // Moves the paragraph (or the one section of a plan document) to the typed number
    // after the checks; a single digit counts as two ("5" is "05").
    void opslaan() override;
    void afdrukken(int y) override;
};

class kolombepalingnr : public kolom
{
public:
    kolombepalingnr();
    std::optional<bool> wijzigbaar() override;
    void startedit(std::string_view word) override;
    // Moves or copies the provision through the window's drop of own lines; a move cuts
    // the old provision only after the drop copied it.
    void opslaan() override;
    void escape() override;
    void afdrukken(int y) override;
};

class kolompartekst : public kolom
{
public:
    std::optional<bool> wijzigbaar() override { return true; }
    void afdrukken(int y) override;
};

class kolombepalingtekst : public kolom
{
public:
    std::optional<bool> wijzigbaar() override { return true; }
    void afdrukken(int y) override;
};

class kolomtekst : public kolom
{
public:
    std::optional<bool> wijzigbaar() override { return true; }
    void afdrukken(int y) override;
};

class kolominsnummers : public kolom
{
public:
    std::optional<bool> wijzigbaar() override { return false; }
    void afdrukken(int y) override;
};

void register_text_columns();

// The number a paragraph row shows: the first two key characters, or the dotted form of
// the plan documents ("030201" 3.2.1; parts 48 and 68: a letter on a group's head row).
std::string paragraph_number(std::string_view part, std::string_view indicatief);

} // namespace tarnok
