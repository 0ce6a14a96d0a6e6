#pragma once
// Small injectable types shared by the injection framework's tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ioc/Context.h"

namespace ioc_test {

// Every test starts without a first context.
class IocTest : public ::testing::Test {
protected:
    void SetUp() override { ioc::Context::ResetForTests(); }
    void TearDown() override { ioc::Context::ResetForTests(); }
};

// Creation and post-construction counts, bound as values so that the types
// below (made by the binders) can report them.
struct Counters {
    int constructed = 0;
    int postConstructed = 0;
};
struct StoreCounters : Counters {};
struct ServiceCounters : Counters {};

class IStore {
public:
    virtual ~IStore() = default;
    virtual std::string Name() const = 0;
};

// Takes its counters through its constructor (constructor injection).
class Store : public IStore {
public:
    explicit Store(ioc::Injector& in) : counters(in.Get<StoreCounters>()) { ++counters->constructed; }
    std::string Name() const override { return "Store"; }
    void PostConstruct() { ++counters->postConstructed; }
    std::shared_ptr<StoreCounters> counters;
};

class OtherStore : public IStore {
public:
    std::string Name() const override { return "OtherStore"; }
};

class IDep {
public:
    virtual ~IDep() = default;
    virtual std::string Name() const = 0;
};
class DepA : public IDep {
public:
    std::string Name() const override { return "A"; }
};
class DepB : public IDep {
public:
    std::string Name() const override { return "B"; }
};

// Needs IDep; records whether its members were set when PostConstruct ran.
class Service {
public:
    void Inject(ioc::Injector& in) {
        in.Into(counters);
        in.Into(dep);
        ++counters->constructed;
    }
    void PostConstruct() {
        ++counters->postConstructed;
        depSetAtPostConstruct = dep != nullptr;
    }
    std::shared_ptr<ServiceCounters> counters;
    std::shared_ptr<IDep> dep;
    bool depSetAtPostConstruct = false;
};

class IMissing {
public:
    virtual ~IMissing() = default;
};

class NeedsMissing {
public:
    void Inject(ioc::Injector& in) { in.Into(missing); }
    std::shared_ptr<IMissing> missing;
};

class OptionalUser {
public:
    void Inject(ioc::Injector& in) {
        in.IntoOptional(missing);
        in.IntoOptional(dep);
    }
    std::shared_ptr<IMissing> missing;
    std::shared_ptr<IDep> dep;
};

}  // namespace ioc_test
