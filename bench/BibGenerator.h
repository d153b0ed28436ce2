#pragma once

// Large, realistic bibliographies for benchmarks: 8 to 15 fields per entry,
// braced, quoted and bare values, string macros, comments, TeX accents and
// author lists joined with " and ". The same (entries, seed) always gives the
// same output.

#include <QByteArray>

#include <memory>

class TBibData;

// The text of a .bib file (UTF-8, LF line ends) with `entries` entries.
QByteArray GenerateBib(int entries, unsigned seed);

// The same entries built directly in memory (no reader involved), TeX style on.
// Macros and comments are not part of it; bare values are held with their "#".
std::unique_ptr<TBibData> GenerateBibData(int entries, unsigned seed);
