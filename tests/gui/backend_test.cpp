/*
 * Tests how queries and operations run in the background and report back to the window. Queries
 * read a number from a shared Source, which counts the runs that start and are cancelled and can
 * hold them midway, so a test decides what happens while a run is under way. Results arrive
 * through the event loop, so the tests wait or process events before they look.
 */
#include "gui/state/query.h"
#include "support/gui/scripted_task.h"
#include "support/gui/test_app.h"

#include <gtest/gtest.h>

#include <list>
#include <numeric>

namespace zorv::gui {
namespace {

using test::wait_until;

/// What the queries of a test read, and how far it lets them get.
struct Source {
    std::atomic<int> number = 1;
    std::atomic<int> started = 0;
    std::atomic<int> cancelled = 0;
    std::atomic<bool> held = false;
};

/// The source's number at the start of the run, times `factor`. Fails for a negative one.
struct FetchNumber {
    Source* source;
    int factor = 1;

    static constexpr auto depends_on = app::InvalidateTarget::Versions;
    bool operator==(const FetchNumber&) const = default;

    int run(app::Context& context) const {
        // Read before the wait below, so a run that is held still returns the number it started
        // with, even if the source changes meanwhile.
        const int number = source->number;
        ++source->started;
        // A held run must still heed a stop request, or a cancelled one would block its worker
        // until the test lets go.
        while (source->held && !context.job.stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds{1});
        // Counted before the throw, which leaves the function; the bool adds 1 for a cancelled run
        // and 0 otherwise.
        source->cancelled += context.job.stop.stop_requested();
        throw_if_cancelled(context.job.stop);
        if (number < 0)
            throw Error{"negative"};
        return number * factor;
    }
};

struct FetchLastingNumber : FetchNumber {
    static constexpr std::chrono::hours fresh_for{1};
};

class BackendTest : public testing::Test {
protected:
    BackendTest() { ui.start(); }

    Query<FetchNumber>& ask(int factor = 1) {
        // A std::list keeps its elements in place as it grows, so the references handed out
        // earlier stay valid.
        auto& query = queries.emplace_back(ui.make<ViewModel>(), [] {});
        query.ask({&source, factor});
        return query;
    }

    // Gives 0 for a query that ended without a value, which is how the tests see a failure; the
    // numbers they expect are never 0.
    static int result_of(const auto& query) {
        wait_until([&] { return !query.loading(); });
        return query.value() ? *query.value() : 0;
    }

    void change_to(int number) {
        // The number has to change before the invalidation, or the new run could still read the
        // old one.
        source.number = number;
        ui.back().invalidate(app::InvalidateTarget::Versions);
        test::process_events();
    }

    // Members are destroyed in reverse order: the queries go first, then the app, and the source
    // that their runs point to goes last.
    Source source;
    test::TestApp ui;
    std::list<Query<FetchNumber>> queries;
};

TEST_F(BackendTest, QueriesWithEqualInputShareARunAndRunAgainOnlyForWhatTheyDependOn) {
    const auto& first = ask();
    EXPECT_EQ(result_of(ask()), 1);
    EXPECT_EQ(result_of(first), 1);
    EXPECT_EQ(source.started, 1);

    ui.back().invalidate(app::InvalidateTarget::Accounts);
    test::process_events();
    EXPECT_FALSE(first.loading());

    source.held = true;
    change_to(2);
    EXPECT_TRUE(first.loading());
    // While the new run is held, the query keeps showing its previous value.
    EXPECT_EQ(*first.value(), 1);
    source.held = false;
    EXPECT_EQ(result_of(first), 2);
}

TEST_F(BackendTest, QueriesThatChangeWhileTheyRunRunOnceMore) {
    source.held = true;
    const auto& query = ask();
    wait_until([&] { return source.started == 1; });
    change_to(2);
    change_to(3);
    source.held = false;
    EXPECT_EQ(result_of(query), 3);
    // Two changes during one run lead to a single further run, which reads the latest number, 3.
    EXPECT_EQ(source.started, 2);
}

TEST_F(BackendTest, QueriesCancelTheRunThatNobodyWaitsForAndNeverShowItsEnd) {
    source.held = true;
    auto& query = ask(10);
    wait_until([&] { return source.started == 1; });
    query.ask({&source, 20});
    // Going back to 10 needs a fresh run, as the first one for that input was cancelled when the
    // query turned to 20.
    query.ask({&source, 10});
    wait_until([&] { return source.cancelled > 0 && source.started > source.cancelled; });
    source.held = false;
    wait_until([&] { return query.value() || query.error(); });
    EXPECT_EQ(result_of(query), 10);
}

TEST_F(BackendTest, QueriesShowAFailureUntilTheyAreRefreshed) {
    auto& query = ask();
    result_of(query);
    change_to(-1);
    EXPECT_EQ(result_of(query), 0);
    EXPECT_EQ(query.error()->message(), "negative");

    source.number = 4;
    query.refresh();
    EXPECT_EQ(result_of(query), 4);
    EXPECT_EQ(query.error(), nullptr);
}

TEST_F(BackendTest, QueriesDoNotShowALaterViewWhatIsKnownToBeStale) {
    result_of(ask());
    queries.clear();
    EXPECT_EQ(*ask().value(), 1);
    result_of(queries.back());
    queries.clear();
    change_to(2);
    // The result was invalidated while no query showed it, so a new query starts empty instead of
    // with the old 1.
    EXPECT_EQ(ask().value(), nullptr);
}

TEST_F(BackendTest, QueriesRunAgainForANewViewThoughAnotherNeverLeft) {
    const auto& standing = ask();
    result_of(standing);
    // Nothing is invalidated here: the arrival of a new view alone causes the run, and the
    // standing query receives its result too.
    source.number = 2;
    EXPECT_EQ(result_of(ask()), 2);
    EXPECT_EQ(*standing.value(), 2);
}

TEST_F(BackendTest, AFreshResultServesLaterViewsUntilItIsInvalidatedButAFailureNever) {
    const auto visit = [&] {
        Query<FetchLastingNumber> query{ui.make<ViewModel>(), [] {}};
        query.ask({{&source}});
        return result_of(query);
    };
    source.number = -1;
    EXPECT_EQ(visit(), 0);
    source.number = 2;
    EXPECT_EQ(visit(), 2);

    source.number = 3;
    // A hundred other results in between do not push out the lasting one, so the visit below still
    // gets 2 and not 3.
    for (int factor = 1; factor <= 100; ++factor)
        result_of(ask(factor));
    queries.clear();
    EXPECT_EQ(visit(), 2);
    change_to(4);
    EXPECT_EQ(visit(), 4);
}

TEST_F(BackendTest, QueriesOfOneTypeTakeTurns) {
    source.held = true;
    for (int factor = 1; factor <= 30; ++factor)
        ask(factor);
    // All thirty runs are held, so the count comes to rest at the number that may run at once,
    // which is eight.
    wait_until([&] { return source.started >= 8; });
    EXPECT_EQ(source.started, 8);
    source.held = false;
    for (int factor = 1; const auto& query : queries)
        EXPECT_EQ(result_of(query), factor++);
}

TEST_F(BackendTest, EveryEventOfABurstArrivesInOrderBeforeTheOutcome) {
    std::vector<int> heard;
    QObject listener;
    ui.backend().on<app::event::Message>(&listener, [&](const app::event::Message& event) {
        if (const auto* progress = std::get_if<MessageContents::Progress>(&event.contents.value))
            heard.push_back(static_cast<int>(progress->current));
    });
    std::vector<int> sent(5000);
    std::iota(sent.begin(), sent.end(), 0);

    ui.perform(test::ScriptedTask{
        "a", [&](auto&, const auto&) {
            for (const int step : sent)
                ui.back().events.send(app::event::Message{MessageContents::progress(step, 5000), {}});
        }});
    // Checked directly after perform() returns, so an event that arrived later than the outcome
    // would be missing here.
    EXPECT_EQ(heard, sent);
}

TEST_F(BackendTest, AnOperationOutlivesItsCallerWhichIsNotCalled) {
    bool called = false;
    auto caller = std::make_unique<QObject>();
    ui.backend().run(test::ScriptedTask{"a", [](auto&, const auto&) {}}, caller.get(), [&](const auto&) {
        called = true;
    });
    caller.reset();
    ui.wait_for_toast("Instance updated");
    // A full trip through the backend gives a late callback time to arrive before the check that
    // there was none.
    result_of(ask());
    EXPECT_FALSE(called);
}

} // namespace
} // namespace zorv::gui
