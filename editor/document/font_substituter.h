#pragma once

#include <string>
#include <string_view>
#include <vector>

class CMovieModel;
class CSystemFontList;
class CTextElement;
class CTextRun;

// A font that a text names and the system does not have, and the font the user chose for it (empty
// until chosen).
struct MissingFontRecord {
    std::string m_fontName; // as the text spells it
    std::string m_substitute;
};

// Finds the fonts of a movie's texts that are not installed, lets the user pick a substitute for each
// (the missing-fonts dialog), then rewrites the affected runs and texts and lays them out again. One per
// check, on the caller's stack; it only observes the movie.
class CFontSubstituter {
public:
    // The installed fonts are the process-wide list unless a list is given (tests).
    explicit CFontSubstituter(CMovieModel& movie, const CSystemFontList* fonts = nullptr);

    // Collects over every text of the movie. Something missing: what ShowDialog returns. Nothing: 0, and
    // "No missing fonts found!" when reportWhenNone is set.
    int Check(bool reportWhenNone);
    // Notes the runs, and the text itself, that name a missing font. A text without runs is noted by its
    // own font, unless it is a static text.
    void Collect(CTextElement& element);
    // The record of that font name, compared without regard to case; null when none.
    MissingFontRecord* FindFont(std::string_view name);
    bool IsFontInstalled(std::string_view name);
    // Notes the text, once.
    void AddElement(CTextElement& element);
    // Runs the dialog; on OK every noted run and text takes its substitute, runs get new glyphs and texts
    // are laid out again: 1. Otherwise nothing changes: 0.
    int ShowDialog();

    // What the dialog lists and fills in, in the order found.
    std::vector<MissingFontRecord>& GetRecords() { return m_records; }
    const std::vector<CTextRun*>& GetRuns() const { return m_runs; }
    const std::vector<CTextElement*>& GetElements() const { return m_elements; }

private:
    // Notes a missing font name: true when it is (now) recorded; an empty name names nothing.
    bool NoteMissing(const std::string& name);
    // The substitute chosen for the name; null when there is none.
    const std::string* SubstituteFor(std::string_view name);

    CMovieModel& m_movie;
    const CSystemFontList* m_fonts;
    std::vector<CTextRun*> m_runs;
    std::vector<CTextElement*> m_elements;
    std::vector<MissingFontRecord> m_records;
};
