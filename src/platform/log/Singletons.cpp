/*
 * Keeps one process-wide list of reset functions and runs them by stage. Registrations append
 * through add in whatever order they come; resetAll and names walk the same sorted view, so they
 * agree on the order.
 */
#include "platform/log/Singletons.h"

#include <algorithm>
#include <utility>

namespace platform::Singletons {
namespace {

struct Entry {
    Stage stage;
    std::string name;
    std::function<void()> reset;
};

// Made on first use: registrations run during static start-up, in any order of the files.
std::vector<Entry>& entries() {
    static std::vector<Entry> list;
    return list;
}

std::vector<const Entry*> inOrder() {
    std::vector<const Entry*> out;
    for (const Entry& e : entries()) out.push_back(&e);
    // Stable, so entries of one stage keep their filing order: Game A, Scene B, Game C gives B, A,
    // C.
    std::stable_sort(out.begin(), out.end(),
                     [](const Entry* a, const Entry* b) { return a->stage < b->stage; });
    return out;
}

}  // namespace

void add(Stage stage, std::string name, std::function<void()> reset) {
    entries().push_back(Entry{stage, std::move(name), std::move(reset)});
}

void resetAll() {
    for (const Entry* e : inOrder()) e->reset();
}

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const Entry* e : inOrder()) out.push_back(e->name);
    return out;
}

}  // namespace platform::Singletons
