#pragma once

// A screen that shows one week and hosts the week navigator: the navigator writes the chosen
// week into the data module and then tells the first host that encloses it.
class IWeekHost {
public:
    virtual void WeekChanged() = 0;

protected:
    ~IWeekHost() = default;
};
