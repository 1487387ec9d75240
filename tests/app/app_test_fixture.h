#pragma once
// An Areolux app on a small catalogue of five categories, in real windows: what the window
// tests drive with real key and mouse events.
//
// Categories (positions 0–4): "impact craters" (display "Craters"), "valles", "montes",
// "plana", "chaos". Maps: 0 "Elevation", 1 with no display text (NULL), 2 "Plain"; none has a
// picture, which keeps scenes quick to build. Craters: Equator Zero (index 0, picture
// "equator-zero.jpg", named in 2000), Front Crater (index 1, no picture, no named-in), Gale
// (index 2, picture "gale.jpg.jpg"), a nameless crater (index 3, picture "nameless"); valles:
// Far Vallis (10), Near Vallis (11); one landmark each in the others.
//
// The resource directory holds "Phobos.usdz" but no Deimos model and no pictures.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

#include "app/areolux_app.h"
#include "fixture_catalogue.h"
#include "imaging/cached_memory_image.h"

namespace app_test {

inline constexpr const char* fiveCategoryRows = R"sql(
INSERT INTO Category VALUES (1, 'impact craters', 'Craters'), (2, 'valles', 'Valleys'), (3, 'montes', 'Mountains'),
  (4, 'plana', 'Plains'), (5, 'chaos', 'Chaos');
INSERT INTO Map VALUES (1, 'mola', 'Elevation', 'no-such-map'), (2, 'secret', NULL, 'no-such-map'),
  (3, 'plain', 'Plain', NULL);
INSERT INTO Location VALUES
  (1, 'impact craters', '0.0N, 90.0W', '10 km', NULL, 'Crater', '2000', 'Equator Zero', 'On the equator.', 'equator-zero.jpg'),
  (2, 'impact craters', '20.0S, 80.0W', '7 km', NULL, 'Crater', NULL, 'Front Crater', NULL, NULL),
  (3, 'impact craters', '5.4S, 137.8E', '154 km', NULL, 'Crater', '1991', 'Gale', 'A big crater.', 'gale.jpg.jpg'),
  (4, 'impact craters', '10.0N, 40.0E', '3 km', NULL, 'Crater', NULL, NULL, NULL, 'nameless'),
  (11, 'valles', '0.0N, 90.0E', '900 km', NULL, 'Vallis', NULL, 'Far Vallis', 'Far away.', NULL),
  (12, 'valles', '3.0N, 60.0E', '300 km', NULL, 'Vallis', NULL, 'Near Vallis', NULL, NULL),
  (21, 'montes', '18.6N, 226.2E', '600 km', NULL, 'Mons', NULL, 'Olympus Mons', NULL, NULL),
  (31, 'plana', '20.0S, 110.0E', '1000 km', NULL, 'Planum', NULL, 'Hesperia Planum', NULL, NULL),
  (41, 'chaos', '2.6N, 339.0E', '280 km', NULL, 'Chaos', NULL, 'Aram Chaos', NULL, NULL);
)sql";

class FiveCategoryApp {
public:
    explicit FiveCategoryApp(const char* rows = fiveCategoryRows)
        : catalogue_(rows),
          pictures_(platform::ResourceDirectory(resourceDir().path().toStdString())),
          app_(std::make_unique<app::AreoluxApp>(catalogue_.catalogue(), pictures_,
                                                 platform::ResourceDirectory(resourceDir().path().toStdString())))
    {
    }

    app::AreoluxApp& app() { return *app_; }
    MarsDataManager& catalogue() { return catalogue_.catalogue(); }
    // Closes the windows and the app before the catalogue goes.
    void reset() { app_.reset(); }

    // The resource directory of every window test: one file, "Phobos.usdz".
    static const QTemporaryDir& resourceDir()
    {
        static const std::unique_ptr<QTemporaryDir> dir = [] {
            auto made = std::make_unique<QTemporaryDir>();
            QFile phobos(QDir(made->path()).filePath(QStringLiteral("Phobos.usdz")));
            phobos.open(QIODevice::WriteOnly);
            phobos.write("not a real model");
            return made;
        }();
        return *dir;
    }

private:
    globe::testing::FixtureCatalogue catalogue_;
    imaging::CachedMemoryImage pictures_;
    std::unique_ptr<app::AreoluxApp> app_;
};

}  // namespace app_test
