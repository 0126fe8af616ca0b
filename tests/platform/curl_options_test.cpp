// The options a request's safety rests on are set with their answers checked,
// against the real libcurl.
#include "platform/curl_options.h"

#include <gtest/gtest.h>

#include <memory>

namespace vantrel {
namespace {

using Handle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

TEST(CurlOptions, AnOptionLibcurlRefusesStopsTheSettingWithItsName) {
    const Handle curl(curl_easy_init(), curl_easy_cleanup);
    ASSERT_TRUE(curl);
    // These two are proved acceptable on their own first, so a refusal in the loop below can come
    // only from the option placed between them.
    const CurlOption accepted[] = {{CURLOPT_PROTOCOLS_STR, "the protocol list", "https"},
                                   {CURLOPT_SSL_VERIFYHOST, "host name verification", 2L}};
    EXPECT_TRUE(set_curl_options(curl.get(), accepted));

    struct Case {
        CurlOption refused;
        const char* error;
    };
    // The refusals differ in kind: an unknown option number, a bad string and a bad number. For
    // the redirect limit -1 means no limit in libcurl, so -2 is the first value below the valid
    // range.
    const Case cases[] = {
        {{static_cast<CURLoption>(CURLOPTTYPE_LONG + 9999), "an option this libcurl does not know", 1L},
         "libcurl refused an option this libcurl does not know: "},
        {{CURLOPT_PROTOCOLS_STR, "the protocol list", "no-such-protocol"}, "libcurl refused the protocol list: "},
        {{CURLOPT_MAXREDIRS, "the redirect limit", -2L}, "libcurl refused the redirect limit: "},
    };
    for (const Case& c : cases) {
        // With the refused option in the middle, a call that kept just the last answer would
        // report success here.
        const CurlOption options[] = {accepted[0], c.refused, accepted[1]};
        const auto set = set_curl_options(curl.get(), options);
        ASSERT_FALSE(set) << c.error;
        EXPECT_TRUE(set.error().starts_with(c.error)) << set.error();
        EXPECT_GT(set.error().size(), std::string_view(c.error).size()) << "libcurl's reason follows";
    }
}

}  // namespace
}  // namespace vantrel
