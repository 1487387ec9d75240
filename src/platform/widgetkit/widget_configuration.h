#pragma once
// A widget's declaration as the host sees it: kind, names, families, its intent's
// definition, and the timelines of views it draws for a configuration.

#include "platform/widgetkit/intent.h"
#include "platform/widgetkit/timeline.h"
#include "platform/widgetkit/view.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::widgetkit {

// A timeline with each entry already turned into its view.
struct ViewTimelineEntry {
    double date = 0;  // seconds since the Unix epoch
    std::shared_ptr<const View> view;
};

struct ViewTimeline {
    std::vector<ViewTimelineEntry> entries;
    TimelineReloadPolicy policy = TimelineReloadPolicy::atEnd();
};

class WidgetConfiguration {
public:
    virtual ~WidgetConfiguration() = default;

    const std::string& kind() const { return kind_; }
    const std::string& displayName() const { return displayName_; }
    const std::string& description() const { return description_; }
    const std::vector<WidgetFamily>& supportedFamilies() const { return families_; }
    bool hasContentMarginsDisabled() const { return contentMarginsDisabled_; }

    // The parameters the configuration sheet offers and the host stores.
    virtual const IntentDefinition& intentDefinition() const = 0;

    virtual std::shared_ptr<const View> placeholder(const TimelineProviderContext& context) const = 0;
    virtual ViewTimelineEntry snapshot(const IntentArchive& configuration,
                                       const TimelineProviderContext& context) const = 0;
    virtual ViewTimeline timeline(const IntentArchive& configuration,
                                  const TimelineProviderContext& context) const = 0;

    // Modifiers, chained as in a declaration.
    WidgetConfiguration& configurationDisplayName(std::string name) {
        displayName_ = std::move(name);
        return *this;
    }
    WidgetConfiguration& description(std::string text) {
        description_ = std::move(text);
        return *this;
    }
    WidgetConfiguration& supportedFamilies(std::vector<WidgetFamily> families) {
        families_ = std::move(families);
        return *this;
    }
    // The content fills the widget edge to edge instead of sitting inside the host's margins.
    WidgetConfiguration& contentMarginsDisabled(bool disabled = true) {
        contentMarginsDisabled_ = disabled;
        return *this;
    }

protected:
    explicit WidgetConfiguration(std::string kind) : kind_(std::move(kind)) {}

private:
    std::string kind_;
    std::string displayName_;
    std::string description_;
    std::vector<WidgetFamily> families_{WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                        WidgetFamily::systemLarge};
    bool contentMarginsDisabled_ = false;
};

// A widget configured by the intent `IntentT`, whose entries come from `Provider`.
// IntentT must be constructible from an IntentArchive and offer `static const
// IntentDefinition& definition()`.
template <typename Provider>
class IntentConfiguration final : public WidgetConfiguration {
public:
    using IntentT = typename Provider::IntentType;
    using Entry = typename Provider::EntryType;
    using Content = std::function<std::shared_ptr<const View>(const Entry&)>;

    IntentConfiguration(std::string kind, std::shared_ptr<const Provider> provider, Content content)
        : WidgetConfiguration(std::move(kind)), provider_(std::move(provider)), content_(std::move(content)) {}

    const IntentDefinition& intentDefinition() const override { return IntentT::definition(); }

    std::shared_ptr<const View> placeholder(const TimelineProviderContext& context) const override {
        return content_(provider_->placeholder(context));
    }

    ViewTimelineEntry snapshot(const IntentArchive& configuration,
                               const TimelineProviderContext& context) const override {
        ViewTimelineEntry result;
        provider_->getSnapshot(IntentT(configuration), context, [&](Entry entry) {
            result = {static_cast<double>(entry.date), content_(entry)};
        });
        return result;
    }

    ViewTimeline timeline(const IntentArchive& configuration,
                          const TimelineProviderContext& context) const override {
        ViewTimeline result;
        provider_->getTimeline(IntentT(configuration), context, [&](Timeline<Entry> timeline) {
            result.policy = timeline.policy;
            for (const auto& entry : timeline.entries) {
                result.entries.push_back({static_cast<double>(entry.date), content_(entry)});
            }
        });
        return result;
    }

private:
    std::shared_ptr<const Provider> provider_;
    Content content_;
};

// A widget declaration: its body is its configuration.
class Widget {
public:
    virtual ~Widget() = default;
    virtual std::shared_ptr<WidgetConfiguration> body() const = 0;
};

// The widgets a widget program offers.
class WidgetBundle {
public:
    virtual ~WidgetBundle() = default;
    virtual std::vector<std::shared_ptr<const Widget>> body() const = 0;
};

}  // namespace platform::widgetkit
