#!/usr/bin/env python3
"""Writes the shipped replacement lists data/templates/{html,rtf,csv}-replacements.txt.

Each list turns the TeX notation of field values (accents, special letters, escaped
characters, grouping braces, dashes) into the target format. The pairs are applied in
file order, so the order below matters; see the comment lines at the top of each list.
Run it again after changing the tables; the lists are committed as generated.
"""
import os
import unicodedata

SYMBOL_ACCENTS = {'"': '\u0308', "'": '\u0301', '`': '\u0300', '^': '\u0302',
                  '~': '\u0303', '=': '\u0304', '.': '\u0307'}
LETTER_ACCENTS = {'c': '\u0327', 'v': '\u030C', 'u': '\u0306', 'H': '\u030B',
                  'k': '\u0328', 'r': '\u030A'}
LETTER_COMMANDS = [('ss', 'ß'), ('aa', 'å'), ('AA', 'Å'), ('ae', 'æ'), ('AE', 'Æ'),
                   ('oe', 'œ'), ('OE', 'Œ'), ('o', 'ø'), ('O', 'Ø'), ('l', 'ł'),
                   ('L', 'Ł'), ('i', 'ı'), ('j', 'ȷ')]
LETTERS = [chr(c) for c in range(ord('A'), ord('Z') + 1)] + [chr(c) for c in range(ord('a'), ord('z') + 1)]


def tex_letters():
    """(TeX form, letter) pairs, longer forms of a letter before shorter ones."""
    pairs = []
    for acc, mark in SYMBOL_ACCENTS.items():
        for base in LETTERS:
            ch = unicodedata.normalize('NFC', base + mark)
            if len(ch) == 1:
                pairs += [('\\%s{%s}' % (acc, base), ch), ('\\%s%s' % (acc, base), ch)]
        if acc in '"\'`^':
            ch = unicodedata.normalize('NFC', 'i' + mark)
            pairs += [('\\%s{\\i}' % acc, ch), ('\\%s\\i' % acc, ch)]
    for acc, mark in LETTER_ACCENTS.items():
        for base in LETTERS:
            ch = unicodedata.normalize('NFC', base + mark)
            if len(ch) == 1:
                pairs += [('\\%s{%s}' % (acc, base), ch), ('\\%s %s' % (acc, base), ch)]
    # Letter commands only where they cannot be the start of another command ("\it").
    for cmd, ch in LETTER_COMMANDS:
        pairs += [('{\\%s}' % cmd, ch), ('\\%s{}' % cmd, ch), ('\\%s ' % cmd, ch)]
    return pairs


TEX_SPECIALS = [('\\&', '&'), ('\\%', '%'), ('\\_', '_'), ('\\#', '#'), ('\\$', '$')]
PUNCTUATION = [('---', '\u2014'), ('--', '\u2013'), ('``', '\u201C'), ("''", '\u201D')]


def entity(ch):
    return '&#%d;' % ord(ch)


def rtf_escape(ch):
    """A letter of the document's code page as a hex escape, any other as a braced \\u escape
    (some readers skip more than the "?" after an unbraced one)."""
    try:
        return "\\'%02x" % ch.encode('cp1252')[0]
    except UnicodeEncodeError:
        n = ord(ch)
        return '{\\u%d?}' % (n if n < 32768 else n - 65536)


def rtf_tex(form):
    """A TeX form as it reads after backslashes and braces were escaped."""
    return form.replace('\\', '\\\\').replace('{', '\\{').replace('}', '\\}')


def write(name, comments, pairs):
    path = os.path.join(os.path.dirname(__file__), '..', 'data', 'templates', name)
    with open(path, 'w', encoding='utf-8', newline='') as f:
        for c in comments:
            f.write('|' + c + '\r\n')
        for a, b in pairs:
            assert a and '|' not in a and '\n' not in a + b and len(a) <= 79 and len(b) <= 79, (a, b)
            f.write(a + '|' + b + '\r\n')


def html():
    pairs = [('&', '&amp;'), ('<', '&lt;'), ('>', '&gt;')]
    pairs += [(t, entity(c)) for t, c in tex_letters()]
    pairs += [('\\{', '&#123;'), ('\\}', '&#125;'), ('\\&amp;', '&amp;'), ('\\ldots', '&#8230;')]
    pairs += [p for p in TEX_SPECIALS if p[0] != '\\&']
    pairs += [('{', ''), ('}', ''), ('"', '&quot;')]
    pairs += [(a, entity(b)) for a, b in PUNCTUATION] + [('~', '&#160;')]
    write('html-replacements.txt', [
        ' HTML replacements, applied in this order to every value written:',
        ' & < > become entities first; TeX accents and letters become numeric entities;',
        ' escaped TeX characters become plain; grouping braces are dropped; " becomes &quot;',
        ' (after the accents, which use it); dashes, TeX quotes and ~ become entities.',
        ' A line that begins with | is a comment.'], pairs)


def rtf():
    pairs = [('\\', '\\\\'), ('{', '\\{'), ('}', '\\}'),
             ('\\\\\\{', "\\'7b"), ('\\\\\\}', "\\'7d")]
    pairs += [(rtf_tex(t), rtf_escape(c)) for t, c in tex_letters()]
    pairs += [(rtf_tex(a), b) for a, b in TEX_SPECIALS] + [(rtf_tex('\\ldots'), rtf_escape('\u2026'))]
    pairs += [('\\{', ''), ('\\}', '')]
    letters = [chr(c) for c in range(0xA0, 0x180)] + ['\u2013', '\u2014', '\u2018', '\u2019',
                                                     '\u201C', '\u201D', '\u2026', '\u20AC']
    pairs += [(c, rtf_escape(c)) for c in letters]
    pairs += [(a, rtf_escape(b)) for a, b in PUNCTUATION] + [('~', '\\~')]
    write('rtf-replacements.txt', [
        ' RTF replacements, applied in this order to every value written:',
        ' backslashes and braces are escaped first, so a value cannot break the document;',
        ' TeX accents and letters (in their escaped spelling) become escapes: \\\'xx for the',
        ' letters of code page 1252, {\\uN?} for others; escaped TeX braces stay braces',
        ' (\\\'7b, \\\'7d), grouping braces are dropped; letters beyond ASCII become escapes;',
        ' dashes and TeX quotes too; ~ becomes a non-breaking space.',
        ' A line that begins with | is a comment.'], pairs)


def csv():
    pairs = [(t, c) for t, c in tex_letters()]
    # Escaped braces wait in two private-use characters while the grouping braces go.
    pairs += TEX_SPECIALS + [('\\ldots', '\u2026'), ('\\{', '\uE000'), ('\\}', '\uE001'),
                             ('{', ''), ('}', ''), ('\uE000', '{'), ('\uE001', '}'), ('"', '""')]
    pairs += PUNCTUATION + [('~', ' ')]
    write('csv-replacements.txt', [
        ' CSV replacements, applied in this order to every value written:',
        ' TeX accents and letters become the letters; escaped TeX characters become plain;',
        ' grouping braces are dropped (escaped braces wait meanwhile in two private-use',
        ' characters); " is doubled (after the accents, which use it), as',
        ' the template quotes every field; dashes and TeX quotes become the characters.',
        ' A line that begins with | is a comment.'], pairs)


if __name__ == '__main__':
    html()
    rtf()
    csv()
