#pragma once
// How many cases a doctest run's filters let through, for the test programs'
// mains: a run in which none matched fails, so that a renamed suite or case,
// or a mistyped filter, cannot read as a pass. Include it in one file of a
// program only, after DOCTEST_CONFIG_IMPLEMENT.
#include <doctest/doctest.h>

namespace testing_main {

inline unsigned g_casesRun = 0;

struct CasesRunListener : doctest::IReporter {
    explicit CasesRunListener(const doctest::ContextOptions&) {}
    void report_query(const doctest::QueryData&) override {}
    void test_run_start() override {}
    void test_run_end(const doctest::TestRunStats& stats) override { g_casesRun = stats.numTestCasesPassingFilters; }
    void test_case_start(const doctest::TestCaseData&) override {}
    void test_case_reenter(const doctest::TestCaseData&) override {}
    void test_case_end(const doctest::CurrentTestCaseStats&) override {}
    void test_case_exception(const doctest::TestCaseException&) override {}
    void subcase_start(const doctest::SubcaseSignature&) override {}
    void subcase_end() override {}
    void log_assert(const doctest::AssertData&) override {}
    void log_message(const doctest::MessageData&) override {}
    void test_case_skipped(const doctest::TestCaseData&) override {}
};
DOCTEST_REGISTER_LISTENER("cases_run", 1, CasesRunListener);

}  // namespace testing_main
