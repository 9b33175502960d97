// A fixture whose user folder is a temporary folder and whose registry store is the program's
// (maker, profile and application name), put back after the test.
#pragma once

#include "platform/base/Registry.h"

#include "tests/platform_base/ScopedEnv.h"
#include "tests/platform_base/TempFolder.h"

#include <gtest/gtest.h>

class ProgramStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_env.PinUser(m_tmp.Path());
        CRegistryStore& store = AfxGetProfileStore();
        m_old = store;
        store.SetRegistryKey("Tessavolmark");
        store.SetProfileName("Velmorant");
        store.SetAppName("Velmorant");
    }
    void TearDown() override { AfxGetProfileStore() = m_old; }

    TempFolder m_tmp;
    ScopedEnv m_env;
    CRegistryStore m_old;
};
