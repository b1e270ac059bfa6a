// Linked into the driver test executables that talk to the emulated module: before
// every test the driver layer is dropped and the default register transport restored,
// so that a test run in a shared process starts as in a fresh one.
#include "drv_instance_manage.h"

#include <gtest/gtest.h>

namespace
{
class fresh_drv_layer_t : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo &) override
    {
        drv_set_reg_transport_factory({});
        drv_reset_driver_layer();
    }
};

const bool registered = (testing::UnitTest::GetInstance()->listeners().Append(new fresh_drv_layer_t), true);
} // namespace
