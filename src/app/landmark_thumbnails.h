#pragma once
// The landmark list's thumbnails, prepared off the user-interface thread so that the list
// scrolls smoothly from the first pass: a request returns at once with the finished thumbnail,
// or with a null image (the row then paints its placeholder) and queues the work; ready() is
// emitted on the owner's thread when it is done.
//
// Each picture comes from the shared picture cache (CachedMemoryImage) at 250 × 120 points in
// device pixels, is cropped to the row's square at the row's device pixel ratio and styled
// ("simple" and "grayscale" both, so that selecting a row never waits). The newest request is
// served first: the rows on screen now come before those scrolled past. Finished thumbnails are
// kept for the life of the object (about 20 KB per landmark at ratio 1).

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <QImage>
#include <QObject>
#include <QString>

#include "imaging/picture_style.h"

namespace imaging {
class CachedMemoryImage;
}

namespace ui {

class LandmarkThumbnails : public QObject {
    Q_OBJECT
public:
    explicit LandmarkThumbnails(imaging::CachedMemoryImage& pictures, QObject* parent = nullptr);
    ~LandmarkThumbnails() override;

    // The thumbnail of the picture `name` (as MarsLandmarkRow::pictureName gives it) in `style`,
    // `sideDevicePixels` square at `devicePixelRatio`; null while it is being prepared.
    QImage thumbnail(const std::string& name, imaging::PictureStyle style, double devicePixelRatio);

    // How many requests are waiting or being prepared.
    std::size_t pending() const;

Q_SIGNALS:
    // The thumbnails of `name` are ready (for the ratio that was asked).
    void ready(const QString& name);

private:
    struct Key {
        std::string name;
        int ratioPercent;  // device pixel ratio × 100
        bool operator<(const Key& other) const
        {
            return ratioPercent != other.ratioPercent ? ratioPercent < other.ratioPercent : name < other.name;
        }
    };
    struct Entry {
        QImage simple, grayscale;
        bool done = false;
    };

    void work();
    void finish(const Key& key, QImage simple, QImage grayscale);

    imaging::CachedMemoryImage& pictures_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Key> queue_;   // newest at the front
    std::map<Key, Entry> entries_;
    std::size_t inFlight_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace ui
