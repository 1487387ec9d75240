/*
 * Prepares landmark thumbnails on one worker thread and hands them back to the owner's thread.
 * thumbnail() looks up an entry under the mutex; it returns the finished image, or queues the key
 * at the front and returns null. work() takes keys from the front, renders both styles and posts
 * finish(). finish() stores the images, marks the entry done and emits ready. The mutex guards the
 * queue, the entries, inFlight_ and stopping_.
 */
#include "app/landmark_thumbnails.h"

#include <cmath>

#include "imaging/cached_memory_image.h"
#include "app/mars_landmark_row.h"

namespace ui {

LandmarkThumbnails::LandmarkThumbnails(imaging::CachedMemoryImage& pictures, QObject* parent)
    : QObject(parent), pictures_(pictures), worker_([this] { work(); })
{
}

LandmarkThumbnails::~LandmarkThumbnails()
{
    {
        std::lock_guard lock(mutex_);
        // Pending keys are dropped so the worker leaves at its next wait instead of rendering
        // them; a key already being rendered is finished first, and join waits for it.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

QImage LandmarkThumbnails::thumbnail(const std::string& name, imaging::PictureStyle style, double devicePixelRatio)
{
    // E.g. ratio 1.5 gives 150; each name and ratio pair is prepared once, whatever the style.
    const Key key{name, static_cast<int>(std::lround(devicePixelRatio * 100))};
    {
        std::lock_guard lock(mutex_);
        // try_emplace makes an empty, not-done entry on the first request, and that entry marks
        // the key as already asked for.
        auto [it, inserted] = entries_.try_emplace(key);
        if (it->second.done) {
            return style == imaging::PictureStyle::simple ? it->second.simple : it->second.grayscale;
        }
        if (inserted) {
            // Newest first, so the rows painted last, those on screen now, are prepared before
            // those scrolled past.
            queue_.push_front(key);
        } else {
            // Asked again while waiting: it is on screen now, so it goes first.
            for (auto q = queue_.begin(); q != queue_.end(); ++q) {
                // Equality through operator<, the same order the map uses.
                if (!(*q < key) && !(key < *q)) {
                    queue_.erase(q);
                    queue_.push_front(key);
                    break;
                }
            }
        }
    }
    wake_.notify_one();
    // Null also for a key the worker has already taken; its ready() follows.
    return {};
}

std::size_t LandmarkThumbnails::pending() const
{
    std::lock_guard lock(mutex_);
    // Counts the key being rendered as well as those queued.
    return queue_.size() + inFlight_;
}

void LandmarkThumbnails::work()
{
    for (;;) {
        Key key;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Leaves even with keys still queued.
            if (stopping_) return;
            key = queue_.front();
            queue_.pop_front();
            // Counted before the lock is released, so pending() never misses a key between the
            // queue and finish().
            ++inFlight_;
        }
        // Sizes are in device pixels: e.g. ratio 2 doubles the picture's width and height and the
        // thumbnail's side.
        const double ratio = key.ratioPercent / 100.0;
        const QImage picture =
            pictures_.image(key.name, static_cast<int>(std::lround(MarsLandmarkRow::pictureWidth * ratio)),
                            static_cast<int>(std::lround(MarsLandmarkRow::pictureHeight * ratio)), "jpg");
        const int side = static_cast<int>(std::lround(MarsLandmarkRow::thumbnailSide * ratio));
        QImage simple = MarsLandmarkRow::thumbnailFromPicture(picture, side, imaging::PictureStyle::simple);
        QImage grayscale = MarsLandmarkRow::thumbnailFromPicture(picture, side, imaging::PictureStyle::grayscale);
        simple.setDevicePixelRatio(ratio);
        grayscale.setDevicePixelRatio(ratio);
        // Handed to the owner's thread. A queued call to an object destroyed meanwhile is
        // dropped by Qt, and the destructor joins this thread first.
        QMetaObject::invokeMethod(
            this, [this, key, simple, grayscale] { finish(key, simple, grayscale); }, Qt::QueuedConnection);
    }
}

void LandmarkThumbnails::finish(const Key& key, QImage simple, QImage grayscale)
{
    {
        std::lock_guard lock(mutex_);
        // operator[] makes the entry if it is missing, so the images are always stored.
        Entry& entry = entries_[key];
        entry.simple = std::move(simple);
        entry.grayscale = std::move(grayscale);
        entry.done = true;
        if (inFlight_ > 0) --inFlight_;
    }
    Q_EMIT ready(QString::fromStdString(key.name));
}

}  // namespace ui
