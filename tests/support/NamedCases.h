#pragma once
// Table cases that carry a name print and are named by it. In a test file's namespace:
//   using named::PrintTo;
//   INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::Values(...), named::CaseName{});

#include <ostream>
#include <string>

namespace named {

template <typename Case>
requires requires(const Case& c) {
    std::string(c.name);
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

struct CaseName {
    template <typename Info> std::string operator()(const Info& info) const {
        return std::string(info.param.name);
    }
};

} // namespace named
