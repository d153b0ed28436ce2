/*
 * Keeps the nodes of the tree in order. A parent owns its children, and each child knows its
 * Parent and its Row, which must equal its position in Children. Adding, removing and sorting
 * therefore all set Row again. Texts are found, compared and sorted through the shared lorvex
 * functions, so that every step follows the same rules.
 */
#include "entrytree/core/TreeNode.h"

#include "bibdata/TextCompare.h"

#include <algorithm>

TTreeNode *TTreeNode::AddChild(const QString &AText, int AImageIndex)
{
    auto node = std::make_unique<TTreeNode>();
    node->Text = AText;
    node->ImageIndex = AImageIndex;
    node->Parent = this;
    // Read before the push, while the size is still the index of the new child.
    node->Row = int(Children.size());
    Children.push_back(std::move(node));
    // The node lives on the heap, so this pointer stays good when Children grows or is sorted.
    return Children.back().get();
}

TTreeNode *TTreeNode::FindChild(const QString &AText) const
{
    for (const auto &child : Children) {
        if (lorvex::SameText(child->Text, AText))
            return child.get();
    }
    return nullptr;
}

void TTreeNode::RemoveChild(int ARow)
{
    // Frees the child with all nodes below it; ARow must be an existing row. Removing row 1 of
    // four moves rows 2 and 3 to 1 and 2, so numbering starts again at ARow.
    Children.erase(Children.begin() + ARow);
    Renumber(ARow);
}

void TTreeNode::Renumber(int Start)
{
    for (size_t i = size_t(Start); i < Children.size(); ++i)
        Children[i]->Row = int(i);
}

namespace {

// Small groups (most pages of a volume) are sorted by direct comparison; in large
// ones each text is compared many times, so collation keys are made once per node
// and then compared as plain bytes. Both go through the program's one text order.
void sortLevel(TTreeNode &Node, bool Recursive)
{
    constexpr size_t KeyedFrom = 16;
    if (Node.Children.size() >= KeyedFrom) {
        std::vector<std::pair<QCollatorSortKey, std::unique_ptr<TTreeNode>>> keyed;
        keyed.reserve(Node.Children.size());
        // std::move alone takes nothing from child, so its text can still be read for the key in
        // the same call.
        for (auto &child : Node.Children)
            keyed.emplace_back(lorvex::TextSortKey(child->Text), std::move(child));
        // A stable sort keeps nodes with equal texts in the order they were added.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto &a, const auto &b) { return a.first.compare(b.first) < 0; });
        for (size_t i = 0; i < keyed.size(); ++i)
            Node.Children[i] = std::move(keyed[i].second);
        Node.Renumber();
    } else if (Node.Children.size() > 1) {
        std::stable_sort(Node.Children.begin(), Node.Children.end(), [](const auto &a, const auto &b) {
            return lorvex::CompareText(a->Text, b->Text) < 0;
        });
        Node.Renumber();
    }
    // Done whatever the size of this level, since a single child can still have many children to
    // sort.
    if (Recursive) {
        for (auto &child : Node.Children)
            sortLevel(*child, true);
    }
}

// Reads a whole text as a decimal integer after leading blanks and tabs; 0 when it is none.
int readInteger(QStringView Text)
{
    qsizetype b = 0;
    while (b < Text.size() && (Text.at(b) == QLatin1Char(' ') || Text.at(b) == QLatin1Char('\t')))
        ++b;
    bool ok = false;
    // The whole rest must be a number that fits an int: "12a" or a value too large counts as 0.
    const int value = Text.mid(b).toInt(&ok);
    return ok ? value : 0;
}

} // namespace

void TTreeNode::SortChildren(bool Recursive)
{
    sortLevel(*this, Recursive);
}

int tvEntriesCompare(const TTreeNode &a, const TTreeNode &b)
{
    return lorvex::CompareText(a.Text, b.Text);
}

int HighestChildNumber(const TTreeNode &Node)
{
    int highest = 0;
    for (const auto &child : Node.Children) {
        const QString &text = child->Text;
        QStringView number;
        // A numbered placeholder such as "<untitled #7>" yields 7. Without a "#" the number stays
        // empty and counts as 0.
        if (text.startsWith(QLatin1Char('<'))) {
            const qsizetype hash = text.indexOf(QLatin1Char('#'));
            if (hash >= 0) {
                const qsizetype close = text.indexOf(QLatin1Char('>'), hash + 1);
                number = QStringView(text).mid(hash + 1, close < 0 ? -1 : close - hash - 1);
            }
        } else {
            qsizetype b = 0;
            while (b < text.size() && (text.at(b) == QLatin1Char(' ') || text.at(b) == QLatin1Char('\t')))
                ++b;
            const qsizetype blank = text.indexOf(QLatin1Char(' '), b);
            // Other texts count by their first word: "07" gives 7, while "P. 000123" gives 0
            // because "P." is no number. Children "07", "<untitled #3>" and "12" make the result
            // 12.
            number = QStringView(text).mid(b, blank < 0 ? -1 : blank - b);
        }
        highest = std::max(highest, readInteger(number));
    }
    return highest;
}
