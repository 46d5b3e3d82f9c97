// A plug-in movement: the movement kind that forwards every movement
// operation, and the dispatchers of its type (14), to its module object.
#pragma once

#include <memory>

#include "Movements/CMove.h"
#include "Movements/CRunMvtExtension.h"

class CMoveExtension : public CMove {
public:
    explicit CMoveExtension(std::unique_ptr<CRunMvtExtension> module);

    // The adapter of an object whose current movement is a plug-in (type
    // 14); null otherwise. Action calls from outside reach the module
    // through it.
    static CMoveExtension* of(const CObject* object);

    // Hands the module its parameter bytes, read from their start in the
    // application's string mode.
    void init(CObject* object, CMoveDef* def) override;
    void move() override;
    void setXPosition(int x) override;
    void setYPosition(int y) override;
    void setDir(int dir) override;
    void setSpeed(int speed) override;
    void setMaxSpeed(int speed) override;
    void stop() override;
    void bounce() override;
    void start() override;
    void reverse() override;
    void kill() override;
    void setGravity(int gravity) override;
    void setRotSpeed(int speed) override;
    bool stopped();
    // An action of the module with its parameters; its answer.
    double callMovement(int action, double param1);
    double callMovement2(int action, double param1, double param2);

    int getSpeed() const override;
    int getAcc() const override;
    int getDec() const override;
    int getDir() const override;
    // Clamped to 0..250 before the module sees it.
    void setAcc(int acc) override;
    void setDec(int dec) override;

    std::unique_ptr<CRunMvtExtension> movement;
    double callParam1 = 0;
    double callParam2 = 0;

protected:
    int kindGravity() const override;
    void set8DirsGeneric(int mask) override;

private:
    void changed(bool checkCollides);
};
