// The path movement: the object travels the straight steps recorded in its
// definition, forwards or backwards, pausing at the nodes that carry a
// pause, and at the end of the path stops, turns back, returns to its start
// or starts again. Reaching a node raises the node events, reaching the end
// the end-of-path event.
#pragma once

#include <optional>
#include <string>

#include "Movements/CMove.h"

class CMoveDefPath;

class CMovePath : public CMove {
public:
    void init(CObject* object, CMoveDef* def) override;
    void move() override;
    void stop() override;
    void start() override;
    void reverse() override;
    void setSpeed(int speed) override;
    void setMaxSpeed(int speed) override;
    void setXPosition(int x) override;
    void setYPosition(int y) override;

    // Advances by a 16.16 distance; answers the move flag, or true when the
    // travel ended.
    bool mtMove(int step);
    void mtGoAvant(int n);
    void mtGoArriere(int n);
    void mtBranche();
    void mtMessages();
    bool mtTheEnd();
    void mtReposAtEnd();
    void mtGotoNode(const std::u16string& name);
    void mtBranchNode(const std::u16string& name);
    void freeMTNode();

    CMoveDefPath* MT_Movement = nullptr;
    int MT_MoveNumber = 0;
    // false forwards, true backwards.
    bool MT_Direction = false;
    // Progress along the step, 16.16 pixels; 0 on a node.
    int MT_Calculs = 0;
    int MT_Longueur = 0;
    int MT_Cosinus = 0;
    int MT_Sinus = 0;
    int MT_XOrigin = 0;
    int MT_YOrigin = 0;
    int MT_XDest = 0;
    int MT_YDest = 0;
    int MT_XStart = 0;
    int MT_YStart = 0;
    int MT_Speed = 0;
    // Milliseconds still to wait.
    int MT_Pause = 0;
    std::optional<std::u16string> MT_GotoNode;
    bool MT_FlagBranch = false;

private:
    int stepCount() const;
    const std::optional<std::u16string>& stepName(int n) const;
    // The first step of that name, -1 for none.
    int findNode(const std::u16string& name) const;
};
