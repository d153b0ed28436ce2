#pragma once

#include "entrytree/core/TreeNodes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class TBibData;
class TBibItem;

// Places one entry into the collection being built.
using TAddToTreeNode = std::function<void(TTreeNodes &Items, TBibItem *Item)>;

// Builds the entry tree off the GUI thread. It fills its own node collection,
// never a Qt model, and sorts it when all entries are placed; the GUI thread sees
// the end through Ended and takes the finished tree with TakeItems.
// The bibliography must stay unchanged until the thread has ended.
//
// A plain std::thread rather than a QThread: its start, end and join are ordinary
// thread operations that ThreadSanitizer follows, so the build can be checked by it.
class TBuildTreeThread
{
public:
    // Starts at once.
    TBuildTreeThread(const TBibData *ABib, std::unique_ptr<TTreeNodes> AItems, TAddToTreeNode AAddToTreeNode);
    // Stops a running build and waits for it.
    virtual ~TBuildTreeThread();
    TBuildTreeThread(const TBuildTreeThread &) = delete;
    TBuildTreeThread &operator=(const TBuildTreeThread &) = delete;

    // Tells the build to stop before the next entry; the partial tree is dropped.
    void Stop() { FStop.store(true, std::memory_order_relaxed); }
    // The build has ended (finished or stopped); TakeItems will not wait.
    bool Ended() const { return FEnded.load(std::memory_order_acquire); }
    // Waits for the end: the sorted tree, or null when the build was stopped.
    std::unique_ptr<TTreeNodes> TakeItems();

protected:
    virtual void Execute();

private:
    void Join();

    const TBibData *FBib;
    std::unique_ptr<TTreeNodes> FItems;
    TAddToTreeNode FAddToTreeNode;
    std::atomic<bool> FStop{false};
    std::atomic<bool> FEnded{false};
    bool FCompleted = false; // read only after Join
    std::thread FThread;
};
