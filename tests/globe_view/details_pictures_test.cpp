// One picture per state of the detail area, light and dark, written to the build tree for
// review: the side inspector, the empty inspector, the popover and the sheet.

#include <string>

#include "globe_view_fixture.h"
#include "platform/ui/popover.h"
#include "platform/ui/sheet.h"
#include "ui/inspector_view.h"

namespace globe {
namespace {

using viewtest::waitUntil;

// --- Pictures for review: one per state, light and dark ---

class GlobeViewPictures : public GlobeViewTest, public ::testing::WithParamInterface<viewtest::Theme> {
protected:
    void SetUp() override { viewtest::applyTheme(GetParam()); }
    void TearDown() override
    {
        GlobeViewTest::TearDown();
        viewtest::applyTheme(viewtest::Theme::light);
    }
    std::string name(const char* state) { return std::string("details-") + state + "-" + viewtest::themeName(GetParam()); }

    void selectGaleAndSettle()
    {
        host->selection.set(host->landmark(galeIndex));
        ASSERT_TRUE(waitUntil([&] { return coordinator().scene()->selectedIndex == galeIndex; }));
        host->waitUntilDrawn();
        viewtest::pump(100);  // pictures decoded and drawn
    }
};

TEST_P(GlobeViewPictures, SideInspector)
{
    open(wideWindow);
    host->inspectorOpened.set(true);
    selectGaleAndSettle();
    EXPECT_FALSE(host->details().inspectorView().showsEmptyState());
    viewtest::savePicture(host->window(), name("side-inspector"));
}

TEST_P(GlobeViewPictures, EmptyState)
{
    open(wideWindow);
    host->inspectorOpened.set(true);
    host->waitUntilDrawn();
    EXPECT_TRUE(host->details().inspectorView().showsEmptyState());
    viewtest::savePicture(host->window(), name("empty-state"));
}

TEST_P(GlobeViewPictures, Popover)
{
    open(wideWindow);
    selectGaleAndSettle();
    host->inspectorSheetOpened.set(true);
    viewtest::pump(100);
    EXPECT_TRUE(host->details().popover().isVisible());
    viewtest::savePicture(host->window(), name("popover"));
}

TEST_P(GlobeViewPictures, Sheet)
{
    open(compactWindow);
    selectGaleAndSettle();
    host->inspectorSheetOpened.set(true);
    viewtest::pump(100);
    EXPECT_TRUE(host->details().sheet().isVisible());
    viewtest::savePicture(host->window(), name("sheet"));
}

INSTANTIATE_TEST_SUITE_P(Themes, GlobeViewPictures, ::testing::Values(viewtest::Theme::light, viewtest::Theme::dark),
                         [](const auto& info) { return std::string(viewtest::themeName(info.param)); });

}  // namespace
}  // namespace globe
