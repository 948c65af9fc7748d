/*
 * Tests the event bus through receivers that write to a shared journal, so that one comparison
 * shows which handlers ran and in what order. Handlers are pairs of a target and an operation, or
 * free functions, and are registered per event. A send calls them in registration order with the
 * sender and a payload. The tests cover duplicates, removal, empty handlers, changes to the list
 * during a send, errors and nested sends. Messages of the bus are read from a log capture.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "support/LogCapture.h"

using namespace game;

namespace {

// A receiver that records which of its operations ran, in order, into a shared journal.
struct Receiver {
    std::string name;
    std::vector<std::string>* journal;
    // Payloads live for one send, so only what they were is kept.
    GameEventArgs* lastArgs = nullptr;
    bool lastWasNull = false;
    void* lastSender = nullptr;

    void onA(void* sender, GameEventArgs& e) {
        journal->push_back(name + ".A");
        lastSender = sender;
        // The address is kept for comparison and must not be followed once the send is over.
        lastArgs = &e;
        // The type is tested here, while the payload is alive; the cast gives null for another
        // payload type.
        lastWasNull = dynamic_cast<NullEventArgs*>(&e) != nullptr;
    }
    void onB(void*, GameEventArgs&) { journal->push_back(name + ".B"); }
};

// A free function has no target to carry the journal, so it finds it here. SetUp points it at the
// journal of the running test.
std::vector<std::string>* gFreeJournal = nullptr;
void freeHandler(void*, GameEventArgs&) {
    gFreeJournal->push_back("free");
}

class EventBusTest : public ::testing::Test {
protected:
    void SetUp() override { gFreeJournal = &journal; }
    EventManager bus;
    std::vector<std::string> journal;
    Receiver r1{"r1", &journal};
    Receiver r2{"r2", &journal};
    LogCapture log;
};

TEST_F(EventBusTest, AddingTheSameTargetAndOperationTwiceCallsItOnceAndLogsTheDuplicateOnce) {
    bus.AddEvent(EventConst::OnGameOver, {&r1, &Receiver::onA});
    bus.AddEvent(EventConst::OnGameOver, {&r1, &Receiver::onA});
    bus.SendEvent(nullptr, EventConst::OnGameOver);
    EXPECT_EQ(journal, (std::vector<std::string>{"r1.A"}));
    EXPECT_EQ(log.countContaining(" handler AddEvent duplicate!!"), 1);
    // Both patterns match the same single line; the second adds that the type name comes right
    // before the text.
    EXPECT_EQ(log.countContaining("Receiver handler AddEvent duplicate!!"), 1) << "names the target's type";
}

TEST_F(EventBusTest, HandlerIdentityIsTargetAndOperation) {
    bus.AddEvent(EventConst::OnGameOver, {&r1, &Receiver::onA});
    bus.AddEvent(EventConst::OnGameOver, {&r1, &Receiver::onB});  // same target, other operation
    bus.AddEvent(EventConst::OnGameOver, {&r2, &Receiver::onA});  // same operation, other target
    bus.AddEvent(EventConst::OnGameOver, &freeHandler);
    EXPECT_EQ(log.countContaining("duplicate"), 0);
    // Check compares target, operation and event: the same handler under another event is not
    // found.
    EXPECT_TRUE(bus.pool().Check(static_cast<int>(EventConst::OnGameOver), {&r2, &Receiver::onA}));
    EXPECT_FALSE(bus.pool().Check(static_cast<int>(EventConst::OnGamePause), {&r2, &Receiver::onA}));

    // Handlers formed anew for the same pairs remove the registered ones.
    bus.RemoveEvent(EventConst::OnGameOver, GameEventHandler(&r1, &Receiver::onB));
    bus.RemoveEvent(EventConst::OnGameOver, GameEventHandler(&freeHandler));
    bus.SendEvent(nullptr, EventConst::OnGameOver);
    EXPECT_EQ(journal, (std::vector<std::string>{"r1.A", "r2.A"})) << "registration order is kept";
}

TEST_F(EventBusTest, RemovingTheOnlyHandlerLeavesAnEmptyEntryAndASendLogsTheEventName) {
    bus.AddEvent(EventConst::OnGamePause, {&r1, &Receiver::onA});
    bus.RemoveEvent(EventConst::OnGamePause, {&r1, &Receiver::onA});
    // Removal empties the list but keeps the entry. A send must treat this like an event that was
    // never registered, which the last lines of the test compare.
    EXPECT_TRUE(bus.pool().hasEntry(static_cast<int>(EventConst::OnGamePause)));
    bus.SendEvent(nullptr, EventConst::OnGamePause);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(log.count("Event 'OnGamePause' not allow no handler."), 1);

    bus.SendEvent(nullptr, EventConst::OnCoinCountChange);  // never registered at all
    EXPECT_EQ(log.count("Event 'OnCoinCountChange' not allow no handler."), 1);
}

TEST_F(EventBusTest, RemovingAHandlerThatIsNotRegisteredChangesNothing) {
    bus.RemoveEvent(EventConst::OnGameResume, {&r1, &Receiver::onA});  // no entry
    // Removing must not create an entry as a side effect of looking one up.
    EXPECT_FALSE(bus.pool().hasEntry(static_cast<int>(EventConst::OnGameResume)));
    bus.AddEvent(EventConst::OnGameResume, {&r1, &Receiver::onA});
    bus.RemoveEvent(EventConst::OnGameResume, {&r2, &Receiver::onA});
    bus.SendEvent(nullptr, EventConst::OnGameResume);
    EXPECT_EQ(journal, (std::vector<std::string>{"r1.A"}));
}

TEST_F(EventBusTest, EmptyHandlersAreRefusedAndLeaveTheTableAlone) {
    // There are three ways to be empty: nothing given, a null target with a valid operation, and a
    // null function. The casts give nullptr a type, so that the intended constructor is chosen.
    for (const GameEventHandler& empty :
         {GameEventHandler(), GameEventHandler(static_cast<Receiver*>(nullptr), &Receiver::onA),
          GameEventHandler(static_cast<GameEventHandler::Function>(nullptr))}) {
        // Caught by hand because the message is compared too, which EXPECT_THROW cannot do.
        try {
            bus.AddEvent(EventConst::OnGameOver, empty);
            FAIL() << "AddEvent took an empty handler";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Event handler is invalid.");
        }
        EXPECT_THROW(bus.RemoveEvent(EventConst::OnGameOver, empty), std::invalid_argument);
    }
    // The refusal comes before the table is touched, so not even an empty entry is left.
    EXPECT_FALSE(bus.pool().hasEntry(static_cast<int>(EventConst::OnGameOver)));
}

TEST_F(EventBusTest, SendWithoutPayloadHandsANullEventArgsAndTheSender) {
    bus.AddEvent(EventConst::OnGameResume, {&r1, &Receiver::onA});
    int sender = 0;
    bus.SendEvent(&sender, EventConst::OnGameResume);
    EXPECT_TRUE(r1.lastWasNull);
    EXPECT_EQ(r1.lastSender, &sender);

    ShowDamageTextData data({1.f, 2.f, 3.f}, "-12", FlyTextType::HurtText);
    bus.SendEvent(&sender, EventConst::OnGameResume, data);
    // Comparing addresses shows that the payload is passed by reference and not copied.
    EXPECT_EQ(r1.lastArgs, &data) << "a given payload reaches the handler itself";
}

// A receiver that changes the registrations of its bus while it handles a send.
struct Meddler {
    EventManager* bus;
    Receiver* other;
    std::vector<std::string>* journal;
    bool addOther = false;
    bool removeOther = false;
    void handle(void*, GameEventArgs&) {
        journal->push_back("meddler");
        if (addOther) bus->AddEvent(EventConst::OnGameOver, {other, &Receiver::onA});
        if (removeOther) bus->RemoveEvent(EventConst::OnGameOver, {other, &Receiver::onA});
    }
};

TEST_F(EventBusTest, ASendWalksTheHandlerListAsItWasWhenTheSendBegan) {
    // The flags are addOther and removeOther in that order, so this one starts by registering r1
    // from inside its own handler.
    Meddler adder{&bus, &r1, &journal, true, false};
    bus.AddEvent(EventConst::OnGameOver, {&adder, &Meddler::handle});
    bus.SendEvent(nullptr, EventConst::OnGameOver);
    EXPECT_EQ(journal, (std::vector<std::string>{"meddler"})) << "a handler added during the send waits";
    journal.clear();
    // Left on, the flag would register r1 again in the second send and log a duplicate.
    adder.addOther = false;
    bus.SendEvent(nullptr, EventConst::OnGameOver);
    EXPECT_EQ(journal, (std::vector<std::string>{"meddler", "r1.A"}));

    journal.clear();
    adder.removeOther = true;
    bus.SendEvent(nullptr, EventConst::OnGameOver);
    // r1 is still in the list this send began with. A receiver therefore has to outlive the send
    // during which it is removed.
    EXPECT_EQ(journal, (std::vector<std::string>{"meddler", "r1.A"}))
        << "a handler removed during the send still runs";
    journal.clear();
    bus.SendEvent(nullptr, EventConst::OnGameOver);
    EXPECT_EQ(journal, (std::vector<std::string>{"meddler"}));
}

struct Thrower {
    void handle(void*, GameEventArgs&) { throw std::runtime_error("handler failed"); }
};

TEST_F(EventBusTest, AHandlerErrorEndsTheSendAndReachesTheSender) {
    Thrower thrower;
    bus.AddEvent(EventConst::ShowDamageText, {&r1, &Receiver::onA});
    // The thrower is registered between r1 and r2, so the journal shows that handlers before the
    // error have run and those after it have not.
    bus.AddEvent(EventConst::ShowDamageText, {&thrower, &Thrower::handle});
    bus.AddEvent(EventConst::ShowDamageText, {&r2, &Receiver::onA});
    EXPECT_THROW(bus.SendEvent(nullptr, EventConst::ShowDamageText), std::runtime_error);
    EXPECT_EQ(journal, (std::vector<std::string>{"r1.A"}));
    bus.RemoveEvent(EventConst::ShowDamageText, {&thrower, &Thrower::handle});
    journal.clear();
    bus.SendEvent(nullptr, EventConst::ShowDamageText);
    EXPECT_EQ(journal, (std::vector<std::string>{"r1.A", "r2.A"})) << "the bus is intact after the error";
}

// Sends another event from inside a handler.
struct Relay {
    EventManager* bus;
    void handle(void* sender, GameEventArgs&) { bus->SendEvent(sender, EventConst::OnCoinCountChange); }
};

TEST_F(EventBusTest, SendsNestAndEachCompletesBeforeItsCallerGoesOn) {
    Relay relay{&bus};
    bus.AddEvent(EventConst::OnGameOver, {&relay, &Relay::handle});
    bus.AddEvent(EventConst::OnGameOver, {&r1, &Receiver::onB});
    bus.AddEvent(EventConst::OnCoinCountChange, {&r2, &Receiver::onA});
    bus.SendEvent(nullptr, EventConst::OnGameOver);
    // The relay runs first and sends the second event at once, so r2 finishes before the outer
    // send goes on to r1.
    EXPECT_EQ(journal, (std::vector<std::string>{"r2.A", "r1.B"}));
}

// The numbers are part of what is tested: moving a member of the enum breaks this table. A value
// without a name comes back as its decimal text.
TEST(EventNames, MemberNamesAndUnknownValues) {
    const struct {
        int id;
        const char* name;
    } cases[] = {
        {0, "OnGameStart"},    {1, "OnGamePause"},       {2, "OnGameResume"}, {3, "OnGameOver"},
        {4, "ShowDamageText"}, {5, "OnCoinCountChange"}, {42, "42"},
    };
    for (const auto& [id, name] : cases) EXPECT_EQ(eventName(id), name) << id;
}

}  // namespace
