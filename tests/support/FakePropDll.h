#pragma once
// A props plug-in for tests: hands out scripted items and records every call the client makes.
#include "link/PropDll.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class FakePropDll : public PropDll {
  public:
    struct Item {
        int kind = -1;
        QString text;
        std::vector<uint8_t> frame;
        std::vector<int32_t> rect, fmt;
    };
    std::deque<Item> items;
    int scoreResult = 1;
    bool initResult = true;
    bool chests = false;
    PropChestInfo chestInfo;
    // What GetScoreInfo hands out when it answers 1.
    QStringList sheetTexts;
    std::vector<double> scores;
    QStringList prizes;
    int initCalls = 0, baoInfoCalls = 0;
    // Runs before each item is handed out (a test can shut the plug-in down from here).
    std::function<void()> beforeItem;
    // The member that throws when called ("Initdll", "GetBaoInfo", "Rec_MSG", "CheckSendBuff",
    // "GetSendBuff", "GetScoreInfo", "ShowGif"), as a faulty plug-in does; empty: none.
    std::string throwIn;
    int calls = 0; // calls of those members

    std::vector<int> keys;
    std::vector<std::pair<int, bool>> states;
    std::vector<int> exits;
    int fixBuffPos = 0, showNext = 0, received = 0;
    std::vector<int> bankStates;
    std::vector<std::pair<int, bool>> gifs;
    std::vector<std::pair<int, bool>> videos;

    bool Initdll(QString&, QString&, const QString&, quintptr, const QString&, int16_t&, int16_t&) override {
        ++initCalls;
        fault("Initdll");
        return initResult;
    }
    bool GetBaoInfo(PropChestInfo& info) override {
        ++baoInfoCalls;
        fault("GetBaoInfo");
        info = chestInfo;
        return chests;
    }
    void Rec_MSG(Frame&) override {
        fault("Rec_MSG");
        ++received;
    }
    double CheckSendBuff() override {
        fault("CheckSendBuff");
        return static_cast<double>(items.size());
    }
    void GetSendBuff(QByteArray&, QString& text, std::vector<uint8_t>& frame, int& kind,
                     std::vector<int32_t>& rect, std::vector<int32_t>& fmt) override {
        if (beforeItem) beforeItem();
        fault("GetSendBuff");
        if (items.empty()) return;
        Item it = items.front();
        items.pop_front();
        kind = it.kind;
        text = it.text;
        frame = it.frame;
        rect = it.rect;
        fmt = it.fmt;
    }
    int GetScoreInfo(QStringList& names, std::vector<double>& amounts, QStringList& prizeTexts) override {
        fault("GetScoreInfo");
        if (scoreResult == 1) {
            names = sheetTexts;
            amounts = scores;
            prizeTexts = prizes;
        }
        return scoreResult;
    }
    std::vector<bool> nextShown;
    void InitShowNext(bool show) override {
        ++showNext;
        nextShown.push_back(show);
    }
    void rec_state(int what, bool on) override { states.emplace_back(what, on); }
    void SetKeyDown(int keyCode) override { keys.push_back(keyCode); }
    void FixBuffPos() override { ++fixBuffPos; }
    void UpdataMyProp(bool) override {}
    void InitExit(int flag) override { exits.push_back(flag); }
    void setbankstate(int16_t state) override { bankStates.push_back(state); }
    void ShowGif(int16_t kind, bool show) override {
        fault("ShowGif");
        gifs.emplace_back(kind, show);
    }
    // What ShowQvVideo answers when asked to show a seat's video.
    bool videoAnswer = false;
    bool ShowQvVideo(int16_t seat, bool show, int16_t) override {
        videos.emplace_back(seat, show);
        return videoAnswer;
    }

  private:
    void fault(const char* member) {
        ++calls;
        if (throwIn == member) throw std::runtime_error(member);
    }
};
