#pragma once

// The two filters kept in the settings file, one section each ("SearchFilter", "ExportFilter").
//
//   Types=16383              accepted entry types, bit n for the type with ordinal n
//   Count=2                  number of conditions
//   Filter00=0,1,Smith, J,Author
//   Filter01=1,0,19,Year     negate (1/0), operator (0 Or, 1 And), mask, field name
//
// The field name is the text after the LAST comma and the mask everything between the second
// and the last comma. Field names never hold a comma (a comma ends a field in BibTeX), so a mask
// keeps its commas. Files written before read the same way: their layout is identical, and a
// value that an older reading cut at the mask's first comma was written back unchanged, so it
// now reads whole.

class QString;
class TFilter;
class TIniFile;

// Appends the section's conditions to `filter` and sets its accepted types (all when missing).
// Conditions without a field name are skipped.
void ReadFilter(const TIniFile &ini, const QString &section, TFilter &filter);

// Replaces the section with the filter.
void WriteFilter(TIniFile &ini, const QString &section, const TFilter &filter);
