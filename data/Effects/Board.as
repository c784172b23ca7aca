// Checkerboard: the board clip's frame script. Before it run the lines
//   count = <units per row and column>; boardUnitWidth = <width>; boardUnitHeight = <height>;
// and the clip holds one unit, "boardUnit", whose timeline grows (or shrinks) the unit over the effect's
// frames. The units are laid out as a count by count board centred on the clip, large enough to cover the
// object whatever its registration point; every other unit plays mirrored, so that neighbours sweep from
// opposite sides. Each unit plays once and stays on its last frame.
boardUnit.stop();
boardUnit._visible = false;

function boardUnitPlayed() {
    if (this._currentframe >= this._totalframes) {
        this.stop();
        delete this.onEnterFrame;
    }
}

var boardDepth = 1;
for (var row = 0; row < count; row++) {
    for (var column = 0; column < count; column++) {
        var unitName = "boardUnit_" + row + "_" + column;
        boardUnit.duplicateMovieClip(unitName, boardDepth);
        boardDepth++;
        var unit = this[unitName];
        unit._x = (column - count / 2) * boardUnitWidth + boardUnitWidth / 2;
        unit._y = (row - count / 2) * boardUnitHeight + boardUnitHeight / 2;
        if ((row + column) % 2 == 1) {
            unit._xscale = -100;
        }
        unit._visible = true;
        unit.onEnterFrame = boardUnitPlayed;
        unit.gotoAndPlay(1);
    }
}
