/*
 * Runs one build on its own thread: each entry goes through the given function into a private
 * collection, which is sorted and then handed over once. Execute looks at the stop flag before
 * each entry and again before the sort.
 */
#include "entrytree/core/BuildTreeThread.h"

#include "bibdata/BibData.h"

TBuildTreeThread::TBuildTreeThread(const TBibData *ABib, std::unique_ptr<TTreeNodes> AItems,
                                   TAddToTreeNode AAddToTreeNode)
    : FBib(ABib), FItems(std::move(AItems)), FAddToTreeNode(std::move(AAddToTreeNode))
{
    FThread = std::thread([this] {
        Execute();
        // Set last, so a caller that sees Ended also sees everything the build wrote.
        FEnded.store(true, std::memory_order_release);
    });
}

TBuildTreeThread::~TBuildTreeThread()
{
    Stop();
    Join();
}

void TBuildTreeThread::Join()
{
    if (FThread.joinable())
        FThread.join();
}

void TBuildTreeThread::Execute()
{
    FItems->DropDiscarded();
    const int count = FBib ? FBib->ItemCount() : 0;
    FItems->Reserve(count * 2);
    for (int i = 0; i < count; ++i) {
        if (FStop.load(std::memory_order_relaxed))
            return;
        FAddToTreeNode(*FItems, FBib->ReadItem(i));
    }
    if (FStop.load(std::memory_order_relaxed))
        return;
    // Sorted here rather than on the GUI thread, which then only swaps the tree in.
    FItems->Root().SortChildren(true);
    FCompleted = true;
}

std::unique_ptr<TTreeNodes> TBuildTreeThread::TakeItems()
{
    Join();
    // A stop that arrives during the sort leaves FCompleted true, so the flag is tested as well.
    if (!FCompleted || FStop.load(std::memory_order_relaxed))
        return nullptr;
    return std::move(FItems);
}
