#pragma once
// Intents: the configuration of a widget instance. The host keeps each parameter as an
// integer under its name, archives it with the instance and hands it back as an intent.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::widgetkit {

// An intent's stored parameters, parameter name -> integer value.
using IntentArchive = std::map<std::string, int, std::less<>>;

class Intent {
public:
    Intent() = default;
    // Restores the parameters archived by the host.
    explicit Intent(IntentArchive coder) : parameters_(std::move(coder)) {}
    virtual ~Intent() = default;

    // The stored value, or std::nullopt when the parameter was never set.
    std::optional<int> parameter(std::string_view name) const;
    void setParameter(std::string_view name, int value);
    void clearParameter(std::string_view name);

    const IntentArchive& archive() const { return parameters_; }

private:
    IntentArchive parameters_;
};

// One case of an enumeration parameter as the configuration sheet offers it.
struct IntentEnumCase {
    int rawValue = 0;
    std::string title;
};

struct IntentParameterDefinition {
    std::string name;                    // the archive key
    std::string title;                   // the chooser's label
    std::vector<IntentEnumCase> cases;   // the valid raw values, in the sheet's order
    int defaultValue = 0;                // what an unset parameter reads as
};

// The intent definition resource: titles, parameters and their valid values.
struct IntentDefinition {
    std::string title;
    std::vector<IntentParameterDefinition> parameters;

    const IntentParameterDefinition* find(std::string_view name) const;
    // Empty when every parameter in the archive is known and holds one of its cases;
    // otherwise a message naming the first offending parameter and the values it accepts.
    std::string validate(const IntentArchive& archive) const;
};

// A user activity handed to the platform with an intent response.
struct UserActivity {
    std::string activityType;
};

// Base of every intent's response; the intent's own subclass carries its response code.
class IntentResponse {
public:
    IntentResponse() = default;
    explicit IntentResponse(const IntentArchive& coder) {}
    virtual ~IntentResponse() = default;

    const std::optional<UserActivity>& userActivity() const { return userActivity_; }
    void setUserActivity(std::optional<UserActivity> activity) { userActivity_ = std::move(activity); }

private:
    std::optional<UserActivity> userActivity_;
};

// The platform's generic resolution of an enumeration parameter.
class EnumResolutionResult {
public:
    enum class Kind { success, confirmationRequired, needsValue, notRequired, unsupported };

    static EnumResolutionResult successWithResolvedValue(int rawValue) {
        return EnumResolutionResult(Kind::success, rawValue);
    }
    static EnumResolutionResult confirmationRequiredWithValueToConfirm(int rawValue) {
        return EnumResolutionResult(Kind::confirmationRequired, rawValue);
    }
    static EnumResolutionResult needsValue() { return EnumResolutionResult(Kind::needsValue, 0); }
    static EnumResolutionResult notRequired() { return EnumResolutionResult(Kind::notRequired, 0); }
    static EnumResolutionResult unsupported() { return EnumResolutionResult(Kind::unsupported, 0); }

    Kind kind() const { return kind_; }
    int rawValue() const { return rawValue_; }  // for success and confirmationRequired

protected:
    EnumResolutionResult(Kind kind, int rawValue) : kind_(kind), rawValue_(rawValue) {}

private:
    Kind kind_;
    int rawValue_;
};

// The newer framework's parameterless widget configuration intent.
struct IntentResult {};

class WidgetConfigurationAppIntent {
public:
    virtual ~WidgetConfigurationAppIntent() = default;
    virtual std::string title() const = 0;
    virtual std::optional<std::string> description() const { return std::nullopt; }
    // The default action finishes at once with an empty result.
    virtual IntentResult perform() { return {}; }
};

}  // namespace platform::widgetkit
