// Flash Player 7's Microphone: a microphone.
// A declaration for the compiler: the player itself defines the class.
intrinsic class Microphone {
    var activityLevel:Number;
    var gain:Number;
    var index:Number;
    var muted:Boolean;
    var name:String;
    static var names:Array;
    var rate:Number;
    var silenceLevel:Number;
    var silenceTimeOut:Number;
    var useEchoSuppression:Boolean;
    static function get(index:Number):Microphone;
    function setGain(gain:Number):Void;
    function setRate(rate:Number):Void;
    function setSilenceLevel(silenceLevel:Number, timeOut:Number):Void;
    function setUseEchoSuppression(useEchoSuppression:Boolean):Void;
    function onActivity(active:Boolean):Void;
    function onStatus(info:Object):Void;
}
