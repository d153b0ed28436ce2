#include "entrypages/core/KeyProposal.h"

#include "bibdata/BibData.h"
#include "bibdata/BibItem.h"
#include "bibdata/JournalList.h"
#include "bibdata/TextCompare.h"

#include <QCoreApplication>

namespace {

QString tr(const char *Text)
{
    return QCoreApplication::translate("TKeyProposal", Text);
}

} // namespace

QString IsbnKey(const QString &IsbnBox)
{
    QString d = lorvex::TrimCtl(IsbnBox);
    d.remove(QLatin1Char('-'));
    if (d.isEmpty())
        return {};
    return QStringLiteral("i-") + d.left(3) + QLatin1Char('-') + d.mid(3, 10);
}

bool KeyUsedByOther(const TBibData &Bib, const TBibItem &Item, const QString &Key)
{
    if (!Bib.Loaded()) {
        // No key index without a loaded file: its few entries are scanned.
        for (int i = 0; i < Bib.ItemCount(); ++i) {
            const TBibItem *other = Bib.ReadItem(i);
            if (other != &Item && lorvex::SameText(other->Key(), Key))
                return true;
        }
        return false;
    }
    const int first = Bib.FindKey(Key);
    if (first < 0)
        return false;
    if (Bib.ReadItem(first) != &Item)
        return true;
    // The entry itself is the first with this key; another one may follow it.
    for (int i = first + 1; i < Bib.ItemCount(); ++i)
        if (lorvex::SameText(Bib.ReadItem(i)->Key(), Key))
            return true;
    return false;
}

QString MakeKeyUnique(const TBibData &Bib, const TBibItem &Item, const QString &Key)
{
    if (!KeyUsedByOther(Bib, Item, Key))
        return Key;
    for (qint64 counter = 1;; ++counter) {
        const QString key = Key + QLatin1Char('-') + QString::number(counter);
        if (!KeyUsedByOther(Bib, Item, key))
            return key;
    }
}

TKeyProposal ProposeKey(const TBibItem &Item, TRefPanel &Panel, const TJournalList &Journals,
                        const TBibData &Bib, const TKeyProposalHooks &Hooks)
{
    TKeyProposal result;
    // Set by the rules below: Always proposes even when the proposal equals the
    // key the entry has; otherwise only a different key is proposed.
    bool always = false;

    if (Item.EntryType != etArticle) {
        result.Proposed = IsbnKey(Panel.Isbn.Text);
    } else {
        QString v = KeyNumberText(Panel.Volume.Text, 4);
        QString p = KeyNumberText(Panel.Page.Text, 6);
        if (Panel.Journal.Typed || (Panel.JournalIndex < 0 && Item.Tag >= 0)) {
            // A journal the list does not know: a placeholder key for the user to fill in.
            Panel.JournalIndex = -1;
            result.Proposed = QStringLiteral("atcl");
            always = true;
        } else if (Panel.JournalIndex == Item.Tag) {
            // Same journal. One that is not in the list gives no key.
            if (Item.Tag >= 0 && !v.isEmpty() && !p.isEmpty())
                result.Proposed =
                    Journals.GetJournal(Item.Tag).Abbrev + QLatin1Char('-') + v + QLatin1Char('-') + p;
        } else if (Hooks.Ask &&
                   Hooks.Ask(tr("Journal has changed - Key must be modified!\r\nEdit new key?"))) {
            const TJournalItem &journal = Journals.GetJournal(Panel.JournalIndex);
            if (v.isEmpty() || p.isEmpty()) {
                // Without volume and page (a submitted article): the year and the next
                // free number under it in the journal's part of the tree.
                if (v.isEmpty())
                    v = lorvex::TrimCtl(Panel.Year.Text).rightJustified(4, QLatin1Char('0'));
                const int number = Hooks.NextArticleNumber ? Hooks.NextArticleNumber(journal.Short, v) : 1;
                p = QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
            }
            result.LastJournal = journal.Long;
            result.Proposed = journal.Abbrev + QLatin1Char('-') + v + QLatin1Char('-') + p;
            always = true;
        } else {
            if (Hooks.Inform)
                Hooks.Inform(tr("Update is made without changing Journal!"));
            result.KeepJournal = true;
        }
    }

    if (result.Proposed.isEmpty())
        return result;
    if (!always && lorvex::SameText(result.Proposed, Item.Key()))
        return result;
    // Two entries with one key would make BibTeX reject the file.
    result.Key = MakeKeyUnique(Bib, Item, result.Proposed);
    // A key made unique may come out as the entry's own key (it was numbered before):
    // then there is nothing new to propose.
    result.NewKey = always || !lorvex::SameText(result.Key, Item.Key());
    if (!result.NewKey)
        result.Key.clear();
    result.MadeUnique = result.NewKey && result.Key != result.Proposed;
    return result;
}

TUpdateOutcome UpdateEntryData(TBibItem &Item, TRefPanel &Panel, const TUpdateRequest &Request,
                               const TJournalList &Journals, const TBibData &Bib,
                               const TKeyProposalHooks &Hooks)
{
    TUpdateOutcome outcome;
    if (Request.Confirmed && Request.ViewPageShowing) {
        outcome.Proposal = ProposeKey(Item, Panel, Journals, Bib, Hooks);
        if (outcome.Proposal.NewKey)
            Item.SetKey(outcome.Proposal.Key);
    }
    Item.EntryType = Request.NewEntryType;
    // The sub-folder follows the journal the entry had before the panel is written.
    outcome.SubDir = UpdatedSubDir(Item.EntryType, Item.Tag, Journals);
    if (Request.ViewPageShowing)
        WriteRefPanel(Item, Panel, Journals, outcome.Proposal.KeepJournal);
    return outcome;
}

TKeyDialogText KeyDialogText(const TBibItem &Item, const TKeyProposal &Proposal, const QString &IsbnBox)
{
    TKeyDialogText text;
    text.Type = EntryTypeDisplayName(Item.EntryType);
    text.Description = Item.ShortAuthor() + QStringLiteral(": ") + Item.GetTitle();
    const QString key = Proposal.NewKey ? Proposal.Key : Item.Key();
    if (Proposal.NewKey && Proposal.MadeUnique) {
        text.Description += QLatin1Char('\n') + tr("Another entry already has the key \"%1\"; a number was "
                                                   "added to make this key unique.")
                                                    .arg(Proposal.Proposed);
        text.Text = key;
        return text;
    }
    if (Item.EntryType == etArticle) {
        // The mask's first part has an optional fourth place. Handed over without the
        // hyphens, a three-letter abbreviation would pull the volume's first digit into
        // that place and shift volume and page ("PRL-0012-000345" would come back as
        // "PRL0-0120-00345"), so the place is given as unfilled. A key that has not the
        // three parts of an article key ("atcl", a hand-made key) is edited as free text:
        // the mask would add empty parts to it.
        const QStringList parts = key.split(QLatin1Char('-'));
        if (parts.size() == 3 && (parts[0].size() == 3 || parts[0].size() == 4) && parts[1].size() == 4 &&
            parts[2].size() == 6) {
            text.Mask = QStringLiteral("LLLC-0000-AAA000;1;*");
            text.Text = parts[0].leftJustified(4, QLatin1Char('*')) + parts[1] + parts[2];
        } else {
            text.Text = key;
        }
    } else if (!IsbnBox.isEmpty()) {
        text.Mask = QStringLiteral("i-000-0000000000cccc;1;*");
        const qsizetype dash = key.indexOf(QLatin1Char('-'));
        text.Text = key.mid(dash + 1);
        text.Text.remove(QLatin1Char('-'));
    } else {
        text.Text = key;
    }
    return text;
}
