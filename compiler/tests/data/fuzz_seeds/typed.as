import flash.none.*;
#include "self.as"
class Fuzz extends MovieClip implements Fuzz {
    static var count:Number = 0;
    var label:String = "x";
    function Fuzz() { count++; label = String(Math.round(_x)); gotoAndStop(2); }
    function get size():Number { return label.length; }
    function set size(v:Number):Void { label = v.toString(); }
    function cast(o):Fuzz { return Fuzz(o); }
}
