// Flash Player 7's global functions and properties: those of the current timeline, and the functions
// that are no actions of their own. A declaration for the compiler, which looks its names up here.
intrinsic class _Global {
    static var _global:Object;
    static var _root:MovieClip;
    static var _parent:MovieClip;
    static var NaN:Number;
    static var Infinity:Number;
    static var newline:String;
    static var _accProps:Object;
    static var _alpha:Number;
    static var _currentframe:Number;
    static var _droptarget:String;
    static var _focusrect:Boolean;
    static var _framesloaded:Number;
    static var _height:Number;
    static var _highquality:Number;
    static var _name:String;
    static var _quality:String;
    static var _rotation:Number;
    static var _soundbuftime:Number;
    static var _target:String;
    static var _totalframes:Number;
    static var _url:String;
    static var _visible:Boolean;
    static var _width:Number;
    static var _x:Number;
    static var _xmouse:Number;
    static var _xscale:Number;
    static var _y:Number;
    static var _ymouse:Number;
    static var _yscale:Number;
    static function ASSetPropFlags(target:Object, names:Object, set:Number, clear:Number):Void;
    static function clearInterval(id:Number):Void;
    static function escape(text:String):String;
    static function isFinite(value:Object):Boolean;
    static function isNaN(value:Object):Boolean;
    static function parseFloat(text:String):Number;
    static function parseInt(text:String, radix:Number):Number;
    static function setInterval(...functionOrObjectThenArguments):Number;
    static function unescape(text:String):String;
    static function updateAfterEvent():Void;
}
