#include "entrytree/core/TreeNodes.h"

#include "bibdata/BibData.h"
#include "bibdata/TextCompare.h"
#include "entrytree/core/TreeLevels.h"

TTreeNodes::TTreeNodes() : FRoot(std::make_unique<TTreeNode>()) {}

TTreeNodes::~TTreeNodes() = default;

bool TTreeNodes::TKey::operator==(const TKey &Other) const
{
    return Parent == Other.Parent && lorvex::SameText(Text, Other.Text);
}

size_t qHash(const TTreeNodes::TKey &Key, size_t Seed) noexcept
{
    // Folded unit by unit, so texts equal ignoring case hash alike without a folded copy.
    size_t h = qHash(Key.Parent, Seed);
    // Surrogates are left out: their folding needs the whole code point.
    for (const QChar c : Key.Text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            h = h * 31 + ((u >= u'A' && u <= u'Z') ? u + 32 : u);
        else if (!c.isSurrogate())
            h = h * 31 + c.toCaseFolded().unicode();
    }
    return h;
}

TTreeNode *TTreeNodes::FindOrAddChild(TTreeNode &Parent, const QString &Text, int ImageIndex)
{
    const auto it = FIndex.constFind(TKey{&Parent, Text});
    if (it != FIndex.cend())
        return *it;
    TTreeNode *node = Parent.AddChild(Text, ImageIndex);
    FIndex.insert(TKey{&Parent, node->Text}, node);
    return node;
}

QString NumberedPlaceholder(const QString &Placeholder, int Number)
{
    QString text = Placeholder;
    text.replace(QLatin1String("%u"), QString::number(Number));
    return text;
}

TTreeNode *TTreeNodes::AddNumberedChild(TTreeNode &Parent, const QString &Placeholder, int ImageIndex)
{
    // A number that an entry already holds as its title is skipped. The numbered leaf stays out
    // of the index: it belongs to its entry alone and is never taken over by another one.
    int &number = FNumbers[&Parent];
    QString text;
    do
        text = NumberedPlaceholder(Placeholder, ++number);
    while (FIndex.contains(TKey{&Parent, text}));
    return Parent.AddChild(text, ImageIndex);
}

void TTreeNodes::DiscardLater(std::unique_ptr<TTreeNode> OldTree)
{
    FDiscarded = std::move(OldTree);
}

void TTreeNodes::DropDiscarded()
{
    FDiscarded.reset();
}

std::unique_ptr<TTreeNode> TTreeNodes::TakeRoot()
{
    FIndex.clear();
    FNumbers.clear();
    auto root = std::move(FRoot);
    FRoot = std::make_unique<TTreeNode>();
    return root;
}

void AddEntryToNodes(TTreeNodes &Items, TBibItem *Item, const TJournalShortNames *Journals,
                     const TTreeTexts *Texts)
{
    TTreeLevels levels;
    GetTreeLevels(*Item, Journals, levels, Texts);
    const QString untitled = Texts ? Texts->Untitled : UntitledText();
    TTreeNode *node = Items.FindOrAddChild(Items.Root(), levels.Levels[0].Desc, levels.Levels[0].ImageIndex);
    for (size_t i = 1; i < levels.Levels.size(); ++i) {
        const TTreeDesc &level = levels.Levels[i];
        if (level.Desc.isEmpty())
            continue;
        const bool untitledLeaf = levels.Prov && Item->EntryType != etArticle &&
                                  int(i) == levels.LevelCount - 1 && level.Desc == untitled;
        node = untitledLeaf ? Items.AddNumberedChild(*node, level.Desc, level.ImageIndex)
                            : Items.FindOrAddChild(*node, level.Desc, level.ImageIndex);
    }
    node->Item = Item;
}
