/*
 * Keeps commands in a vector in the order they were added and finds them by id with a linear scan.
 * Because add refuses a repeated id, each id names at most one command. Shortcut conflicts are
 * reported pair by pair, taking each command's scope into account.
 */
#include "app/command_registry.h"

#include <stdexcept>

namespace ui {

void CommandRegistry::add(Command command)
{
    // A repeated id throws std::logic_error and leaves the list as it was.
    if (find(command.id)) {
        throw std::logic_error("command registered twice: " + command.id);
    }
    commands_.push_back(std::move(command));
}

const Command* CommandRegistry::find(const std::string& id) const
{
    for (const Command& command : commands_) {
        // The pointer points into the vector, so a later add may invalidate it.
        if (command.id == id) return &command;
    }
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> CommandRegistry::shortcutConflicts() const
{
    std::vector<std::pair<std::string, std::string>> conflicts;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        // j starts past i, so each unordered pair is checked once and no command is compared with
        // itself; with three commands that gives (0,1), (0,2), (1,2).
        for (std::size_t j = i + 1; j < commands_.size(); ++j) {
            const Command& a = commands_[i];
            const Command& b = commands_[j];
            // Keys of the globe and of the list never meet: only one of them has the focus.
            const bool meet = a.scope == CommandScope::window || b.scope == CommandScope::window || a.scope == b.scope;
            if (!meet) continue;
            bool shared = false;
            for (const QKeySequence& ka : a.shortcuts) {
                for (const QKeySequence& kb : b.shortcuts) {
                    shared = shared || ka == kb;
                }
            }
            if (shared) conflicts.emplace_back(a.id, b.id);
        }
    }
    return conflicts;
}

QString shortcutText(const QKeySequence& sequence) { return sequence.toString(QKeySequence::NativeText); }

}  // namespace ui
