// The unit tests' and the Win32 layer's tests' doctest main. A run in which no
// case matched the filters fails: a renamed suite or case, or a mistyped
// filter, must not read as a pass.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <cstdio>

namespace {

unsigned g_casesRun = 0;

// Hears how many cases the run's filters let through.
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

}  // namespace

int main(int argc, char** argv) {
    doctest::Context context(argc, argv);
    const int result = context.run();
    if (result != 0 || context.shouldExit()) return result;
    if (g_casesRun == 0) {
        std::fprintf(stderr, "%s: no test case matched the filters\n", argc > 0 ? argv[0] : "tests");
        return 1;
    }
    return 0;
}
