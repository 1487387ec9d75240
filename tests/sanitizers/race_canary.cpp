// Races on purpose between a QThread and the GUI thread, inside a timer's slot under the event
// loop: both stacks hold Qt's frames (the thread's entry, the event dispatch) below ours, as
// every race between our rendering thread and our GUI code would. The test expects the thread
// sanitizer to report it (tests/sanitizers/CMakeLists.txt).

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstdio>

namespace {

int raced = 0;  // no lock, on purpose
// Relaxed: they order nothing, so the thread sanitizer sees no hand-off between the accesses.
std::atomic<bool> written{false};
std::atomic<bool> readDone{false};

[[gnu::noinline]] void racedWriteOnPurpose() { raced = 42; }
[[gnu::noinline]] int racedReadOnPurpose() { return raced; }

class Writer : public QThread {
protected:
    void run() override {
        racedWriteOnPurpose();
        written.store(true, std::memory_order_relaxed);
        while (!readDone.load(std::memory_order_relaxed)) QThread::yieldCurrentThread();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Writer writer;
    int seen = 0;
    QTimer::singleShot(0, &app, [&] {
        writer.start();
        while (!written.load(std::memory_order_relaxed)) QThread::yieldCurrentThread();
        seen = racedReadOnPurpose();
        readDone.store(true, std::memory_order_relaxed);
        QCoreApplication::quit();
    });
    const int status = app.exec();
    writer.wait();
    std::printf("race_canary: read %d across threads without a lock; the thread sanitizer must report it\n", seen);
    return status;
}
