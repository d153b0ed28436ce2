#pragma once

#include "mainwindow/TreeNodes.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class TBibData;
class TBibItem;

// Places one entry into the collection being built.
using TAddToTreeNode = std::function<void(TTreeNodes &Items, TBibItem *Item)>;

// Builds the entry tree off the GUI thread. It fills its own node collection,
// never a Qt model, and sorts it when all entries are placed; OnTerminate then
// runs on the receiver's thread, which takes the finished tree with TakeItems.
// The bibliography must stay unchanged until the thread has ended.
class TBuildTreeThread : public QThread
{
    Q_OBJECT

public:
    // Starts at once, one priority step above normal.
    TBuildTreeThread(const TBibData *ABib, std::unique_ptr<TTreeNodes> AItems, TAddToTreeNode AAddToTreeNode,
                     QObject *AReceiver, std::function<void()> AOnTerminate);
    // Stops a running build and waits for it.
    ~TBuildTreeThread() override;

    // Tells the build to stop before the next entry; the partial tree is dropped.
    void Stop() { FStop.store(true, std::memory_order_relaxed); }
    // After the thread has ended: the sorted tree, or null when it was stopped.
    std::unique_ptr<TTreeNodes> TakeItems();

protected:
    void run() override { Execute(); }
    virtual void Execute();

private:
    const TBibData *FBib;
    std::unique_ptr<TTreeNodes> FItems;
    TAddToTreeNode FAddToTreeNode;
    std::atomic<bool> FStop{false};
    bool FCompleted = false;
};
